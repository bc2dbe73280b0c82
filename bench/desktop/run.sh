#!/usr/bin/env bash
# The window's answer to huge operands, on a real X server (Xvfb, with no
# window manager): error_box_timer's response times, then the calculator's
# resident memory across large pastes (paste_memory.sh).
#
#   bench/desktop/run.sh [BUILD_DIR] [REPETITIONS]    (default build/bench, 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench}
repetitions=${2:-5}
for program in "$build/bench/error_box_timer" "$build/ui/zarn-calculator"; do
  if [[ ! -x $program ]]; then
    echo "missing $program: build $build with the window and libxtst-dev" >&2
    exit 2
  fi
done

# The server picks a free display itself and writes its number, so that
# servers started at the same time never collide.
runtime=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [[ -s $runtime/display ]] && break
  sleep 0.05
done
[[ -s $runtime/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$runtime/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY

"$build/bench/error_box_timer" "$repetitions"
echo
bash bench/desktop/paste_memory.sh "$build/ui/zarn-calculator"
