// portal_stand_in: takes the desktop settings portal's name on the session
// bus and announces settings on request, as the portal does when the user
// changes them. A test calls Announce(namespace, key, value) on
// /org/freedesktop/portal/desktop; the portal's SettingChanged signal goes
// out before the call's reply, so the caller has it once the call returns.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <cstdio>

class PortalStandIn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zarn.test.PortalStandIn")

public slots:
  Q_SCRIPTABLE void Announce(const QString& group, const QString& key, const QString& value) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    QDBusConnection::sessionBus().send(signal);
  }
};

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  PortalStandIn standIn;
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &standIn,
                          QDBusConnection::ExportScriptableSlots) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "portal_stand_in: cannot take the portal's name: %s\n",
                 qPrintable(bus.lastError().message()));
    return 1;
  }
  return application.exec();
}

#include "portal_stand_in.moc"
