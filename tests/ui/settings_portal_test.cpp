// The decimal mark follows the regional format that the desktop settings
// portal announces, in the real window. Runs on a private session bus
// (dbus-run-session) with a stand-in for the portal, started here.
#include "settings_portal.h"

#include <locale.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QTest>

#include "application.h"
#include "decimal_mark.h"
#include "fpu.h"
#include "window_driver.h"

namespace {

constexpr char CommaLocale[] = "pt_BR.UTF-8";

// Asks the C library to build the numeric part of the locale; a null handle means that it cannot.
// The handle is only a probe and is freed at once.
bool Available(const char* name) {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t{});
  if (locale) freelocale(locale);
  return locale != locale_t{};
}

}  // namespace

class SettingsPortalTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
      QFAIL("no session bus: run under dbus-run-session");
    // A skip in initTestCase skips the whole class, since every test needs a locale with a decimal
    // comma.
    if (!Available(CommaLocale)) QSKIP("pt_BR.UTF-8 is not installed");
    // LC_ALL outranks LC_NUMERIC, which outranks LANG. Clearing the first and setting the others
    // to "C" makes the mark start as a point, whatever the caller's locale.
    qunsetenv("LC_ALL");
    qputenv("LC_NUMERIC", "C");
    qputenv("LANG", "C");
    zarn::LoadDecimalMark();

    // Listening first, as the program does once its window is up; the
    // portal comes later, as when it is started on demand.
    new zarn::TSettingsPortal(qApp);
    standIn_.setProgram(QCoreApplication::applicationDirPath() + "/portal_stand_in");
    standIn_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    standIn_.start();
    QVERIFY(standIn_.waitForStarted());
    QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString::fromLatin1(zarn::TSettingsPortal::Service)));
  }

  void cleanupTestCase() {
    standIn_.terminate();
    standIn_.waitForFinished();
  }

  // Relies on the point still being in force: "1,5" must first be refused. After the announcement
  // the same field texts are added again, so both reading 1,5 and writing 2,5 follow the new mark.
  void aNewRegionTakesEffectInTheWindow() {
    WindowDriver driver;
    driver.Run("type:1,5 Tab 1 click:BT_Soma");
    QCOMPARE(driver.Raised(), QString("'1,5' is not a valid floating point value"));

    Announce("org.gnome.system.locale", "region", CommaLocale);
    driver.Run("click:BT_Soma");
    QCOMPARE(driver.State(), QString("1,5|+|1|2,5"));
  }

  // namespace, key, value, the mark afterwards; from the region pt_BR.UTF-8.
  void whatCounts_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<char>("mark");
    QTest::newRow("another key") << "org.gnome.system.locale"
                                 << "formats"
                                 << "C"
                                 << "" << ',';
    QTest::newRow("another namespace") << "org.gnome.desktop.interface"
                                       << "region"
                                       << "C"
                                       << "" << ',';
    QTest::newRow("a region without a comma") << "org.gnome.system.locale"
                                              << "region"
                                              << "C"
                                              << "" << '.';
    QTest::newRow("no region: the environment's") << "org.gnome.system.locale"
                                                  << "region"
                                                  << ""
                                                  << "" << '.';
    QTest::newRow("LC_ALL ahead of the region") << "org.gnome.system.locale"
                                                << "region"
                                                << "pt_BR.UTF-8"
                                                << "C" << '.';
  }

  void whatCounts() {
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, lcAll);
    QFETCH(char, mark);
    // Every row starts from a comma. A row that expects ',' thus shows that its announcement was
    // ignored, and one that expects '.' shows a real change.
    Announce("org.gnome.system.locale", "region", CommaLocale);
    QCOMPARE(zarn::DecimalMark, ',');
    // LC_ALL is set only around the second announcement. In the last row the region stays
    // pt_BR.UTF-8, so only LC_ALL=C can turn the comma into a point.
    if (!lcAll.isEmpty()) qputenv("LC_ALL", lcAll.toLatin1());
    Announce(group, key, value);
    // Comes before the comparison, because a failing QCOMPARE returns at once and would leave
    // LC_ALL set for later rows.
    qunsetenv("LC_ALL");
    QCOMPARE(zarn::DecimalMark, mark);
  }

private:
  // Has the stand-in announce a setting and waits until the listener has had
  // the signal, which comes before the call's reply.
  static void Announce(const QString& group, const QString& key, const QString& value) {
    QDBusInterface standIn(QString::fromLatin1(zarn::TSettingsPortal::Service),
                           QString::fromLatin1(zarn::TSettingsPortal::Path),
                           QStringLiteral("org.zarn.test.PortalStandIn"));
    const QDBusReply<void> reply = standIn.call(QStringLiteral("Announce"), group, key, value);
    QVERIFY2(reply.isValid(), qPrintable(reply.error().message()));
    // The blocking call leaves the received signal queued; without this the callers would compare
    // the old mark.
    QCoreApplication::processEvents();
  }

  // A member, so that the process lasts from initTestCase to cleanupTestCase.
  QProcess standIn_;
};

// Written out instead of QTEST_MAIN to run under zarn::TApplication. It outlives qExec, as the
// listener is its child.
int main(int argc, char* argv[]) {
  zarn::ResetFloatingPoint();
  zarn::TApplication application(argc, argv);
  SettingsPortalTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "settings_portal_test.moc"
