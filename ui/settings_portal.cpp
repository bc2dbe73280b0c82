#include "settings_portal.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QFileInfo>
#include <QString>

#include "decimal_mark.h"

namespace zarn {
namespace {

// A session bus named by the environment or at the standard place of the
// user's bus. Without one, libdbus would start a bus of its own through
// dbus-launch, on which no portal runs.
bool HasSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

}  // namespace

TSettingsPortal::TSettingsPortal(QObject* parent) : QObject(parent) {
  if (!HasSessionBus()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Qt D-Bus finds the slot's parameter types by name, and a type's name is
  // known only once it is registered.
  qRegisterMetaType<QDBusVariant>();
  // Only signals from the owner of the portal's name reach the slot.
  bus.connect(QString::fromLatin1(Service), QString::fromLatin1(Path),
              QString::fromLatin1(Interface), QStringLiteral("SettingChanged"), this,
              SLOT(SettingChanged(QString, QString, QDBusVariant)));
}

void TSettingsPortal::SettingChanged(const QString& group, const QString& key,
                                     const QDBusVariant& value) {
  const QVariant region = value.variant();
  if (group != u"org.gnome.system.locale" || key != u"region" ||
      region.metaType() != QMetaType::fromType<QString>()) {
    return;
  }
  SetRegionLocale(region.toString().toStdString());
  LoadDecimalMark();
}

}  // namespace zarn
