#!/usr/bin/env bash
# Runs the readability test under Qt's GTK 3 platform theme, as a GNOME
# desktop shows the calculator, with Adwaita and with Adwaita-dark, on a
# private Xvfb server and session bus.
#   gtk_theme_check.sh THEME_CONTRAST_TEST
set -euo pipefail
test=$(realpath "$1")
plugin=$(find /usr/lib -path '*qt6/plugins/platformthemes/libqgtk3.so' -print -quit 2>/dev/null)
[[ -n $plugin ]] || { echo "Qt's GTK 3 platform theme is missing (qt6-gtk-platformtheme)" >&2; exit 1; }

display_file=$(mktemp)
runtime=$(mktemp -d)
# No reset when the last client goes: the accessibility bus of one run may
# leave the server just as the next run connects, and a server that is
# resetting refuses it.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$display_file" "$runtime"' EXIT
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.05; done
[[ -s $display_file ]] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=:$(head -n 1 "$display_file") XDG_RUNTIME_DIR=$runtime
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3
cd "$runtime"  # where a failing run leaves its picture
# Each run on a session bus of its own, as a desktop session has one: without
# a bus GTK's accessibility bridge gives up half-way and keeps what it had
# copied, which the sanitizers report as a leak.
for theme in Adwaita:light Adwaita:dark; do
  GTK_THEME=${theme%:light} ZARN_EXPECTED_THEME=${theme#*:} \
    dbus-run-session -- "$test" readableUnderThePlatformTheme ||
    { echo "unreadable under $theme" >&2; cp theme_contrast_*.png "$(dirname "$test")/" 2>/dev/null; exit 1; }
done
echo "readable under Adwaita and Adwaita-dark (Qt's GTK 3 platform theme)"
