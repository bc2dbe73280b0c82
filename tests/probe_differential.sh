#!/usr/bin/env bash
# Puts the same seeded random calculations and 80-bit values through two
# builds of calc-probe, typically a native one and one for another processor
# under its emulator, and fails unless their outputs are byte-identical.
#   probe_differential.sh COUNT REFERENCE_PROBE PROBE_COMMAND...
# COUNT cases of each kind; PROBE_COMMAND is the other probe, after its
# emulator's command. The generated cases are kept beside the reference probe.
set -euo pipefail
count=$1 reference=$2
shift 2
seed=20261222
here=$(dirname "$(realpath "$0")")
version=$(sha1sum <"$here/probe_cases.py" | cut -c1-12)
cases=$(dirname "$(realpath "$reference")")/probe_cases-$seed-$count-$version
mkdir -p "$cases"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

microseconds() { echo "${EPOCHREALTIME/./}"; }
seconds() { printf '%d.%d' $(($1 / 1000000)) $(($1 / 100000 % 10)); }

failed=0 identical=0 reference_time=0 other_time=0
for kind in calculations values; do
  input=$cases/$kind
  if [[ ! -s $input ]]; then
    python3 "$here/probe_cases.py" "$kind" "$count" "$seed" >"$work/cases"
    mv "$work/cases" "$input"
  fi
  option=()
  [[ $kind == values ]] && option=(--format)

  start=$(microseconds)
  "$reference" "${option[@]}" <"$input" >"$work/expected"
  middle=$(microseconds)
  "$@" "${option[@]}" <"$input" >"$work/actual" || echo "$kind: the other probe failed with status $?" >&2
  end=$(microseconds)
  reference_time=$((reference_time + middle - start))
  other_time=$((other_time + end - middle))

  # Line by line, so that a difference can be shown with its input.
  differing=$(paste -d '\n' "$work/expected" "$work/actual" |
                awk 'NR % 2 { line = $0; next } $0 != line { print NR / 2 }')
  identical=$((identical + count - $(grep -c . <<<"$differing" || true)))
  if ! cmp -s "$work/expected" "$work/actual"; then
    failed=1
    echo "$kind: the outputs differ; the first differences:" >&2
    for line in $(head -n 5 <<<"$differing"); do
      echo "  line $line: $(sed -n "${line}p" "$input")" >&2
      echo "    reference: $(sed -n "${line}p" "$work/expected")" >&2
      echo "    other:     $(sed -n "${line}p" "$work/actual")" >&2
    done
  fi
done
echo "probe differential: $count calculations and $count values, $identical of $((2 * count))" \
     "outputs identical; reference $(seconds $reference_time) s, other $(seconds $other_time) s"
exit "$failed"
