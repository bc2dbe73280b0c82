#!/usr/bin/env bash
# Runs the calculator under a real X server (Xvfb) and uses it as a person
# would: its window must map as "Calculadora" at 194,152 with a 549 x 247
# client area; 7, Tab, 2, "Dividir" and Enter must show 3.5; 1 / 0 must bring
# up the error box; closing the window must end the program with exit code 0.
#   desktop-check.sh PROGRAM [SCREENSHOT_FOLDER]
# With a folder, screenshots of the window and of the error box are saved
# there, under the openbox window manager when it is installed, so that the
# frames and captions show; the window's position is then the manager's.
# DESKTOP_CHECK_RUNNER, when set, is put before the program: the emulator's
# command for a program built for another processor.
set -euo pipefail
program=$(realpath "$1")
read -ra runner <<<"${DESKTOP_CHECK_RUNNER:-}"
shots=${2:+$(realpath "$2")}
here=$(dirname "$(realpath "$0")")

fail() { echo "desktop check failed: $*" >&2; exit 1; }

display=
for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
done
[[ -n $display ]] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program_pid=
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  pkill -P $$ openbox 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

managed=
if [[ -n $shots ]] && command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  managed=yes
  sleep 0.5
fi

unset QT_QPA_PLATFORM
"${runner[@]}" "$program" 2>"${shots:-/tmp}/calculator.log" &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Calculadora$' | head -n 1) ||
  fail "no window captioned Calculadora"
geometry=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[[ "${width}x$height" == "549x247" ]] || fail "client area ${width}x$height, not 549x247"
[[ -n $managed || "$x,$y" == "194,152" ]] || fail "window at $x,$y, not 194,152"

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
result() {
  click 470 36  # into the result field: a mouse press selects nothing
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  xclip -selection clipboard -o
}

xdotool windowfocus --sync "$window"
sleep 0.3
xdotool type --delay 50 7
xdotool key Tab
xdotool type --delay 50 2
click 300 83  # "Dividir"
xdotool key Return
sleep 0.3
[[ $(result) == "3.5" ]] || fail "7 / 2 shows '$(result)', not 3.5"
[[ -n $shots ]] && import -window "$window" "$shots/window.png"

click 60 36  # the first operand
xdotool key --clearmodifiers ctrl+a
xdotool type 1
click 230 36  # the second operand
xdotool key --clearmodifiers ctrl+a
xdotool type 0
xdotool key Return
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zarn Calculator$' | head -n 1) ||
  fail "no error box after 1 / 0"
sleep 0.5
[[ -n $shots ]] && import -window root -crop 640x400+150+80 "$shots/error.png"
xdotool key Return  # the box has the focus
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || fail "the calculator ended after the error box"

python3 "$here/x11_close_window.py" "$window"
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the calculator did not end when closed"
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 0 ]] || fail "exit code $status after closing"
echo "desktop check passed: window, 7 / 2 = 3.5, error box, exit code 0"
