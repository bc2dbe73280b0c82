#!/usr/bin/env bash
# Feeds a table's input columns to calc-probe and compares its answers with
# the table's expected columns.
#   run_table.sh TABLE INPUT_COLUMNS PROBE_COMMAND...
# PROBE_COMMAND is calc-probe with its options, after an emulator's command
# when the probe was built for another processor.
set -euo pipefail
table=$1 inputs=$2
shift 2

cases=$(grep -v -e '^#' -e '^$' "$table")
if diff -u --label expected --label calc-probe \
     <(cut -f"$((inputs + 1))"- <<<"$cases") \
     <(cut -f1-"$inputs" <<<"$cases" | "$@"); then
  echo "$(wc -l <<<"$cases") cases of $(basename "$table") as expected"
else
  echo "calc-probe differs from $(basename "$table") (input columns: 1-$inputs)" >&2
  exit 1
fi
