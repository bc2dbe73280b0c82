#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt window with the same fifteen
# controls, under Xvfb: ten launches of each, alternately; the time from launch
# to the mapped window and the resident memory once it is shown; medians and
# ratios (calculator / bare window).
#
#   bench/startup/run.sh [BUILD_DIR] [RUNS]      (default build/bench, 10)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench}
runs=${2:-10}
calculator=$build/ui/zarn-calculator
bare=$build/bench/bare_qt_window
timer=$build/bench/map_timer
for program in "$calculator" "$bare" "$timer"; do
  if [[ ! -x $program ]]; then
    echo "missing $program: build $build with the window (ZARN_BUILD_UI=ON)" >&2
    exit 2
  fi
done

display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  sleep 0.05
done
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY

settle_ms=500
calculator_times=() calculator_kib=() bare_times=() bare_kib=()
for run in $(seq "$runs"); do
  read -r ms kib < <("$timer" "$settle_ms" "$calculator")
  calculator_times+=("$ms") calculator_kib+=("$kib")
  read -r ms kib < <("$timer" "$settle_ms" "$bare")
  bare_times+=("$ms") bare_kib+=("$kib")
  echo "run $run: calculator ${calculator_times[-1]} ms ${calculator_kib[-1]} KiB," \
    "bare window ${bare_times[-1]} ms ${bare_kib[-1]} KiB"
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ct=$(median "${calculator_times[@]}") bt=$(median "${bare_times[@]}")
cm=$(median "${calculator_kib[@]}") bm=$(median "${bare_kib[@]}")
echo
echo "medians of $runs runs each:"
awk -v ct="$ct" -v bt="$bt" -v cm="$cm" -v bm="$bm" 'BEGIN {
  printf "%-26s %12s %12s %8s %8s\n", "", "calculator", "bare window", "ratio", "target"
  printf "%-26s %12.1f %12.1f %8.3f %8s\n", "launch to mapped (ms)", ct, bt, ct / bt, "<= 1.15"
  printf "%-26s %12.1f %12.1f %8.3f %8s\n", "resident memory (MiB)", cm / 1024, bm / 1024, cm / bm, "<= 1.10"
}'
