#!/usr/bin/env bash
# Runs the calculator under a real X server (Xvfb) and uses it as a person
# would: launched as a desktop launcher does, with a startup-notification id,
# it must complete that notification, and its window must map as
# "Calculadora" at 194,152 with a 549 x 247 client area, the icon text
# "Zarn Calculator" and icons from 16 to 128 pixels, with no image format
# plugin loaded; 7, Tab, 2, "Dividir" and Enter must show 3.5; 1 / 0 must
# bring up the error box in the middle of the screen, clear of the window,
# with its message exactly; a text with a NUL pasted (Ctrl+V and the middle
# button) must end at the NUL; a pasted megabyte must bring up the box with
# its bounded excerpt and leave the window working; closing the window must
# end the program with exit code 0. At twice the scale the window must lie
# whole on the screen, and SIGTERM must end it with exit code 0 too.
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

# The server picks a free display itself and writes its number, so that
# servers started at the same time never collide.
runtime=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb=$!
program_pid= listener= startup_log=
owners=()  # the xclip processes that hold a selection
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $listener ]]; then kill "$listener" 2>/dev/null || true; fi
  if [[ -n $startup_log ]]; then rm -f "$startup_log"; fi
  for owner in "${owners[@]}"; do kill "$owner" 2>/dev/null || true; done
  pkill -P $$ openbox 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -s $runtime/display ]] && break
  sleep 0.05
done
[[ -s $runtime/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$runtime/display")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

managed=
if [[ -n $shots ]] && command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  managed=yes
  sleep 0.5
fi

startup_id="zarn-desktop-check-$$_TIME0"
startup_log=$(mktemp)
python3 "$here/x11_startup_messages.py" 30 >"$startup_log" &
listener=$!
for _ in $(seq 50); do grep -q ready "$startup_log" && break; sleep 0.1; done

unset QT_QPA_PLATFORM
DESKTOP_STARTUP_ID=$startup_id "${runner[@]}" "$program" 2>"${shots:-/tmp}/calculator.log" &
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

# The launcher's busy cursor and task bar entry end with the "remove" message.
for _ in $(seq 50); do grep -qxF "remove: ID=$startup_id" "$startup_log" && break; sleep 0.1; done
grep -qxF "remove: ID=$startup_id" "$startup_log" ||
  fail "no startup notification remove message; got: $(tr '\n' '|' <"$startup_log")"
icon_name=$(xprop -id "$window" _NET_WM_ICON_NAME)
[[ $icon_name == *'= "Zarn Calculator"' ]] || fail "icon text: $icon_name"
icon_sizes=$(xprop -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]* x [0-9]*\)).*/\1/p' | tr '\n' ',')
for size in 16 32 48 64 128; do
  [[ ,$icon_sizes == *",$size x $size,"* ]] || fail "no $size x $size window icon: $icon_sizes"
done
! grep -q '/imageformats/' "/proc/$program_pid/maps" || fail "image format plugins loaded at start-up"

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
# The text of a field, copied out of it: a mouse press selects nothing.
field() {
  click "$1" 36
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  xclip -selection clipboard -o
}
result() { field 470; }
# Holds an X selection with the bytes of a file, as another program would.
own() {
  xclip -selection "$1" -quiet -i "$2" >/dev/null 2>&1 &
  owners+=($!)
  sleep 0.3
}
error_box() {
  timeout 20 xdotool search --sync --onlyvisible --name '^Zarn Calculator$' | head -n 1
}
# The first paragraph of the box's message, exactly: a triple click selects
# it, which on X puts it into the primary selection, once the calculator has
# come to the clicks.
box_message() {
  printf unread >"$runtime/unread"
  own primary "$runtime/unread"
  xdotool mousemove --window "$1" 80 20 click --repeat 3 --delay 60 1
  local text=unread
  for _ in $(seq 100); do
    text=$(xclip -selection primary -o 2>/dev/null || true)
    [[ $text != unread ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}
fsi=$'\xe2\x81\xa8' pdi=$'\xe2\x81\xa9' ellipsis=$'\xe2\x80\xa6'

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
box=$(error_box) || fail "no error box after 1 / 0"
sleep 0.5
[[ -n $shots ]] && import -window root -crop 660x480+140+100 "$shots/error.png"
if [[ -z $managed ]]; then
  # In the middle of the screen (1280 x 1024), clear of the calculator.
  read -r bx by bw bh < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  dx=$((bx + bw / 2 - 640)) dy=$((by + bh / 2 - 512))
  ((dx * dx <= 4 && dy * dy <= 256)) || fail "error box at $bx,$by (${bw}x$bh), not centred"
  ((by >= y + height || bx >= x + width || bx + bw <= x || by + bh <= y)) ||
    fail "error box at $bx,$by (${bw}x$bh) covers the window at $x,$y"
fi
message=$(box_message "$box")
[[ $message == "Floating point division by zero." ]] || fail "1 / 0 says '$message'"
xdotool key Return  # the box has the focus
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || fail "the calculator ended after the error box"

# A pasted NUL ends the text: "1", NUL, "abc" is 1, and 1 + 1 is 2.
printf '1\0abc' >"$runtime/nul"
own clipboard "$runtime/nul"
click 60 36
xdotool key --clearmodifiers ctrl+a ctrl+v
click 230 36
xdotool key --clearmodifiers ctrl+a
xdotool type 1
click 216 83  # "Somar"
xdotool key Return
sleep 0.3
[[ $(result) == "2" ]] || fail "1, NUL, abc + 1 shows '$(result)', not 2"
[[ $(field 60) == "1" ]] || fail "1, NUL, abc pasted shows '$(field 60)', not 1"

# The same with the middle button, which pastes the primary selection.
click 60 36
xdotool key --clearmodifiers ctrl+a BackSpace
printf '7\0x' >"$runtime/nul-primary"
own primary "$runtime/nul-primary"
xdotool mousemove --window "$window" 60 36 click 2
sleep 0.3
[[ $(field 60) == "7" ]] || fail "7, NUL, x pasted by the middle button shows '$(field 60)'"

# A pasted megabyte: the box quotes its bounded excerpt, and the window
# goes on working.
head -c 1048576 /dev/zero | tr '\0' 7 >"$runtime/megabyte"
own clipboard "$runtime/megabyte"
click 60 36
xdotool key --clearmodifiers ctrl+a ctrl+v Return
box=$(error_box) || fail "no error box after a pasted megabyte"
sleep 0.5
excerpt="'$fsi$(printf '7%.0s' $(seq 2048))$pdi$ellipsis$fsi$(printf '7%.0s' $(seq 1024))$pdi'"
expected="$excerpt is not a valid floating point value."
message=$(box_message "$box")
[[ $message == "$expected" ]] || fail "a pasted megabyte says ${#message} characters: ${message:0:20}...${message: -60}"
xdotool key Return
# Each repaint of the field lays out its megabyte again; under an emulator
# that takes seconds, so the keys wait for it.
settle=0.3
[[ ${#runner[@]} -eq 0 ]] || settle=5
sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || fail "the calculator ended after a pasted megabyte"
xdotool key --clearmodifiers alt+l
sleep "$settle"
xdotool type 6
xdotool key Tab
xdotool type 3
click 380 84  # "/"
[[ $(result) == "2" ]] || fail "after the megabyte, 6 / 3 shows '$(result)', not 2"

python3 "$here/x11_close_window.py" "$window"
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the calculator did not end when closed"
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 0 ]] || fail "exit code $status after closing"

# At twice the scale the 1280 x 800 screen is 640 x 400 for the window: 194,152
# would put its right part off the screen, so it moves left just enough.
if [[ -z $managed ]]; then
  QT_SCALE_FACTOR=2 "${runner[@]}" "$program" 2>>"${shots:-/tmp}/calculator.log" &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Calculadora$' | head -n 1) ||
    fail "no window at twice the scale"
  geometry=$(xwininfo -id "$window")
  placed=$(awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}' <<<"$geometry")
  [[ $placed == "182,304 1098x494" ]] || fail "at twice the scale: $placed, not 182,304 1098x494"
  python3 "$here/x11_close_window.py" "$window"
  timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the calculator at 2x did not end"
  program_pid=
fi

# The session's end: SIGTERM, too, must end the program with exit code 0.
"${runner[@]}" "$program" 2>>"${shots:-/tmp}/calculator.log" &
program_pid=$!
timeout 20 xdotool search --sync --all --onlyvisible --pid "$program_pid" \
  --name '^Calculadora$' >/dev/null || fail "no window for SIGTERM"
kill -TERM "$program_pid"
status=0
timeout 10 tail -s 0.1 --pid="$program_pid" -f /dev/null || fail "the calculator outlived SIGTERM"
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 0 ]] || fail "exit code $status after SIGTERM"

echo "desktop check passed: startup notification, window, icon text and sizes," \
  "7 / 2 = 3.5, error box and its message, NUL pastes, a pasted megabyte," \
  "exit code 0, whole on the screen at twice the scale, exit code 0 after SIGTERM"
