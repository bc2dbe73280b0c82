#!/usr/bin/env bash
# Feeds a table's input columns to calc-probe and compares its answers with
# the table's expected columns.
#   run_table.sh PROBE TABLE INPUT_COLUMNS [PROBE_OPTION]
set -euo pipefail
probe=$1 table=$2 inputs=$3
shift 3

cases=$(grep -v -e '^#' -e '^$' "$table")
if diff -u --label expected --label calc-probe \
     <(cut -f"$((inputs + 1))"- <<<"$cases") \
     <(cut -f1-"$inputs" <<<"$cases" | "$probe" "$@"); then
  echo "$(wc -l <<<"$cases") cases of $(basename "$table") as expected"
else
  echo "calc-probe differs from $(basename "$table") (input columns: 1-$inputs)" >&2
  exit 1
fi
