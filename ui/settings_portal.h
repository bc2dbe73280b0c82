// The user's regional format as the desktop settings portal announces it
// (org.freedesktop.portal.Settings, namespace "org.gnome.system.locale", key
// "region"): on a change the decimal mark is read again from the new
// region's locale. Qt sends no locale change on X11, so this is how a changed
// format reaches the calculator there.
#pragma once

#include <QObject>

class QDBusVariant;
class QString;

namespace zarn {

class TSettingsPortal : public QObject {
  Q_OBJECT

public:
  // Listens on the session bus, when there is one, for the portal's signal;
  // it neither waits for the portal nor starts it, and without a bus or a
  // portal it does nothing and says nothing.
  explicit TSettingsPortal(QObject* parent);

  // The D-Bus names of the portal, for tests that stand in for it.
  static constexpr char Service[] = "org.freedesktop.portal.Desktop";
  static constexpr char Path[] = "/org/freedesktop/portal/desktop";
  static constexpr char Interface[] = "org.freedesktop.portal.Settings";

private slots:
  void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

}  // namespace zarn
