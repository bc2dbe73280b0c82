#!/usr/bin/env bash
# The real program under a real X server (Xvfb): how it ends and what it
# reads at start.
# - SIGTERM, SIGINT and SIGHUP end it with exit code 0, also while the error
#   box is up; a signal that was ignored at its start stays ignored;
# - an X server that goes away ends it with exit code 0;
# - without a display it prints one line naming the display and ends with 1;
# - Qt's own options on its command line change nothing;
# - with PORTAL_STAND_IN, on a private session bus: after the desktop settings
#   portal announces the region pt_BR.UTF-8, 1,5 + 1 shows 2,5.
#   session_check.sh PROGRAM [PORTAL_STAND_IN]
set -uo pipefail
program=$(realpath "$1")
stand_in=${2:+$(realpath "$2")}
work=$(mktemp -d)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

x_pid= pid= bus_pid= stand_in_pid=
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
  [[ -n $stand_in_pid ]] && kill "$stand_in_pid" 2>/dev/null
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
  [[ -n $x_pid ]] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A server of its own, on a display number that the server picks itself.
start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -fbdir "$work" \
    3>"$work/display" >/dev/null 2>&1 &
  x_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
  done
  export DISPLAY=:$(<"$work/display")
}

# launch IGNORED_SIGNAL ARGUMENTS...: starts the program with the three
# signals at their default actions (a background job of a script would
# otherwise ignore SIGINT), but IGNORED_SIGNAL ignored when it is not empty.
launch() {
  python3 -c '
import os, signal, sys
for name in ("SIGINT", "SIGHUP", "SIGTERM"):
    signal.signal(getattr(signal, name), signal.SIG_IGN if name == sys.argv[1] else signal.SIG_DFL)
os.execv(sys.argv[2], sys.argv[2:])' "$1" "$program" "${@:2}" 2>>"$work/log" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Calculadora$' |
           head -n 1)
}

# ended_with CODE WHAT: the program must end within 10 s with exit code CODE.
ended_with() {
  local status=0
  if ! timeout 10 tail -s 0.05 --pid="$pid" -f /dev/null; then
    fail "$2: still running"
    kill -KILL "$pid"
  fi
  wait "$pid" || status=$?
  pid=
  [[ $status -eq $1 ]] || fail "$2: exit code $status, not $1"
}

# The pixels of the window's rows of radio buttons and operation buttons, read
# from the server's screen (an XWD image that Xvfb keeps in a file), with the
# pointer away from the window.
radio_rows() {
  xdotool mousemove 0 0
  sleep 0.5
  local geometry
  geometry=$(xwininfo -id "$window")
  python3 - "$work/Xvfb_screen0" \
    "$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")" \
    "$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")" <<'PY'
import hashlib, struct, sys
screen, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(screen, "rb").read()
header = struct.unpack(">25I", data[:100])
size, bits, line, colours = header[0], header[11], header[12], header[19]
start = size + 12 * colours
rows = b"".join(data[start + y * line + left * bits // 8:][:549 * bits // 8]
                for y in range(top + 70, top + 115))
print(hashlib.sha1(rows).hexdigest())
PY
}

# read_result: the result field's text, through the clipboard.
read_result() {
  xdotool mousemove --window "$window" 470 36 click 1  # into the result field
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  timeout 5 xclip -selection clipboard -o
}

show_error_box() {
  xdotool windowfocus --sync "$window"
  xdotool type 1
  xdotool key Tab
  xdotool type 0
  xdotool mousemove --window "$window" 380 84 click 1  # "/"
  timeout 10 xdotool search --sync --onlyvisible --name '^Zarn Calculator$' >/dev/null ||
    fail "no error box after 1 / 0"
}

start_x
for signal in TERM INT HUP; do
  launch ""
  [[ -n $window ]] || fail "SIG$signal: no window"
  kill -s "$signal" "$pid"
  ended_with 0 "SIG$signal"

  launch ""
  show_error_box
  kill -s "$signal" "$pid"
  ended_with 0 "SIG$signal with the error box up"
done

launch SIGHUP
kill -s HUP "$pid"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "an ignored SIGHUP ended the program"
kill -s TERM "$pid"
ended_with 0 "SIGTERM after an ignored SIGHUP"

# Options that Qt would take: a title,
launch "" -qwindowtitle Hacked
[[ -n $window ]] || fail "-qwindowtitle: no window captioned Calculadora"
kill -s TERM "$pid"
ended_with 0 "SIGTERM after -qwindowtitle"

# a mirrored layout (which would draw each radio button's circle at its right
# end),
launch ""
plain=$(radio_rows)
kill -s TERM "$pid"
ended_with 0 "SIGTERM"
launch "" -reverse
[[ -n $window && $(radio_rows) == "$plain" ]] || fail "-reverse: the window looks different"
kill -s TERM "$pid"
ended_with 0 "SIGTERM after -reverse"

# and a style sheet read from a file: a pipe here, so that opening it would
# block the program and show in the writer's open.
mkfifo "$work/style.qss"
launch "" "-stylesheet=$work/style.qss"
[[ -n $window ]] || fail "-stylesheet: no window"
timeout 1 bash -c "exec 3>'$work/style.qss'" && fail "-stylesheet: the file was opened"
kill -s TERM "$pid"
ended_with 0 "SIGTERM after -stylesheet"

if [[ -n $stand_in ]] && locale -a | grep -qi '^pt_BR\.utf-\?8$'; then
  { read -r address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 \
                                           --print-pid=1 2>/dev/null)
  export DBUS_SESSION_BUS_ADDRESS=$address
  LC_ALL= LC_NUMERIC= LANG=C launch ""
  "$stand_in" &
  stand_in_pid=$!
  owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null
  }
  for _ in $(seq 100); do
    owner | grep -q 'boolean true' && break
    sleep 0.05
  done
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.zarn.test.PortalStandIn.Announce \
    string:org.gnome.system.locale string:region string:pt_BR.UTF-8 >/dev/null ||
    fail "the stand-in portal did not announce"
  xdotool windowfocus --sync "$window"
  xdotool type 1,5
  xdotool key Tab
  xdotool type 1
  xdotool mousemove --window "$window" 264 84 click 1  # "+"
  result=$(read_result)
  [[ $result == 2,5 ]] || fail "after the portal's region pt_BR.UTF-8, 1,5 + 1 shows '$result'"
  kill -s TERM "$pid"
  ended_with 0 "SIGTERM on a session bus"
  kill "$stand_in_pid" "$bus_pid"
  stand_in_pid= bus_pid=
  unset DBUS_SESSION_BUS_ADDRESS
fi

launch ""
kill "$x_pid"
wait "$x_pid" 2>/dev/null
x_pid=
ended_with 0 "the X server going away"

for display in "" ":$((RANDOM % 1000 + 5000))"; do
  status=0
  message=$(env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY DISPLAY="$display" \
            "$program" 2>&1 >/dev/null) || status=$?
  what="DISPLAY '$display'"
  [[ $status -eq 1 ]] || fail "$what: exit code $status, not 1"
  [[ $(wc -l <<<"$message") -eq 1 && $message == zarn-calculator:*"$display"* ]] ||
    fail "$what: the message is '$message'"
done

((failed)) && { echo "--- program's messages:" >&2; cat "$work/log" >&2; }
((failed)) || echo "session check passed: signals, X server gone, no display, Qt's options"
exit "$failed"
