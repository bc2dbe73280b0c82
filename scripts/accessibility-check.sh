#!/usr/bin/env bash
# Runs the calculator as a screen reader meets it and reads it through AT-SPI:
# under Xvfb, on a private session bus of its own with its own accessibility
# bus and registry (Debian at-spi2-core), with Qt's bridge switched on. The
# reading and its checks are tests/ui/atspi_check.py (python3-pyatspi).
#   accessibility-check.sh PROGRAM
# Ends everything it started, also when a check fails.
set -euo pipefail
here=$(dirname "$(realpath "$0")")

# Never the user's own session bus: a private one that ends with this script.
if [[ ${1:-} != --on-private-bus ]]; then
  exec dbus-run-session -- bash "$0" --on-private-bus "$@"
fi
program=$(realpath "$2")

fail() { echo "accessibility check failed: $*" >&2; exit 1; }

scratch=$(mktemp -d)
# The accessibility bus puts its socket there.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
started=()
cleanup() {
  local i pid
  # The program first, the buses and the display after it.
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3. Nothing
# started here writes to this script's output, which an orphan would hold.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
started+=($!)
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$scratch/display")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The accessibility bus; its registry starts on the first request.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started+=($!)
# The program starts once the launcher has its name and the bus is up: a
# program that connects to the display while the launcher is still setting up
# can fail to open it on a busy machine. NameHasOwner starts nothing.
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do owned && break; sleep 0.1; done
owned || fail "the accessibility bus launcher did not start"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  >/dev/null || fail "the accessibility bus has no address"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$scratch/program.log" 2>&1 &
started+=($!)

if ! timeout 60 /usr/bin/python3 "$here/../tests/ui/atspi_check.py"; then
  echo "--- the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
