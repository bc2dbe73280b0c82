#!/usr/bin/env bash
# The calculator's resident memory, on the X server of $DISPLAY: fresh, after
# each of twelve pastes of 1 MiB of digits over Edit1's text (Ctrl+A,
# Ctrl+V), after "Limpar", and across 200 plain calculations.
#
#   bench/desktop/paste_memory.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
pid= owner=
cleanup() {
  for process in $pid $owner; do kill "$process" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }  # KiB
# Until the resident memory has stayed the same for a second: a field that
# holds a megabyte keeps the processor busy redrawing its blinking cursor.
settle() {
  local last=-1 now
  sleep 1
  while :; do
    now=$(rss)
    [[ $now == "$last" ]] && return
    last=$now
    sleep 1
  done
}
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }

"$program" 2>/dev/null &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Calculadora$' | head -n 1)
xdotool windowfocus --sync "$window"
settle
fresh=$(rss)
echo "fresh window: $(mib "$fresh")"

head -c 1048576 /dev/zero | tr '\0' 7 >"$work/megabyte"
xclip -selection clipboard -quiet -i "$work/megabyte" >/dev/null 2>&1 &
owner=$!
sleep 0.3
xdotool mousemove --window "$window" 60 36 click 1
peak=$fresh
for paste in $(seq 12); do
  xdotool key --clearmodifiers ctrl+a ctrl+v
  settle
  now=$(rss)
  ((now > peak)) && peak=$now
  echo "after paste $paste: $(mib "$now") (+$(mib $((now - fresh))))"
done
xdotool key --clearmodifiers alt+l
settle
cleared=$(rss)
echo "after Limpar: $(mib "$cleared"), $(mib $((cleared - fresh))) above the fresh window" \
  "(largest seen $(mib "$peak"))"

# Plain use: 7 in Edit1, 2 in Edit2, "Somar", 200 times; Tab and Shift+Tab
# select the field's text, so each digit replaces it.
xdotool mousemove --window "$window" 216 83 click 1
xdotool mousemove --window "$window" 60 36 click 1
xdotool key --clearmodifiers 7 Tab 2 Return shift+Tab
settle
before=$(rss)
for _ in $(seq 200); do xdotool key --clearmodifiers 7 Tab 2 Return shift+Tab; done
settle
after=$(rss)
awk -v d=$((after - before)) 'BEGIN {printf "200 calculations: %+d KiB, %+.2f KiB each\n", d, d / 200}'
