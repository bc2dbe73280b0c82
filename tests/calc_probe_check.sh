#!/usr/bin/env bash
# calc-probe's exit code: 0 only when every line was answered; 1 after a USAGE
# line, a failed read or a failed write. A line beyond 64 MiB is a USAGE line
# and is not kept in memory.
#   calc_probe_check.sh PROBE
set -uo pipefail
probe=$1
failed=0

# expect CODE DESCRIPTION COMMAND...: the command's exit code must be CODE.
expect() {
  local code=$1 what=$2 status=0
  shift 2
  "$@" >/dev/null 2>&1 || status=$?
  if [[ $status -ne $code ]]; then
    echo "FAILED: $what: exit code $status, expected $code" >&2
    failed=1
  fi
}
feed() { printf "$1" | "$probe" "${@:2}"; }

expect 0 "answered lines" feed '1\t+\t2\n1\t/\t0\nabc\tx\t1\n'
expect 0 "no input" feed ''
expect 0 "a last line without its newline" feed '1\t+\t2'
expect 1 "a line without tabs" feed '1\t+\t2\n1 + 2\n'
expect 1 "an unknown operation" feed '1\t%%\t2\n'
expect 1 "a mark of two bytes" feed '1,5\t+\t1\t,,\n'
expect 0 "a result conversion" feed '3FFF8000000000000000\n' --format
expect 1 "a result conversion of a short line" feed '3FFF\n' --format
expect 1 "standard input a folder" "$probe" </
expect 1 "standard output full" bash -c "printf '1\t+\t2\n' | '$probe' >/dev/full"
expect 2 "an unknown option" "$probe" --bogus </dev/null

# The lines after an overlong one are still answered.
answers=$( (head -c 70M /dev/zero | tr '\0' 7; printf '\n1\t+\t2\n') | "$probe")
status=$?
if [[ $status -ne 1 || $answers != $'USAGE\tline longer than 64 MiB\nOK\t3' ]]; then
  echo "FAILED: a line beyond 64 MiB: exit code $status, answers '${answers:0:80}'" >&2
  failed=1
fi

# A 200 MiB line within 128 MiB of address space. AddressSanitizer reserves
# far more address space than that, so it is left out there.
if ! grep -q __asan_init "$probe"; then
  answers=$( (head -c 200M /dev/zero | tr '\0' 7; printf '\n') | (ulimit -v 131072; "$probe") 2>&1)
  if [[ $answers != $'USAGE\tline longer than 64 MiB' ]]; then
    echo "FAILED: a 200 MiB line in 128 MiB: '${answers:0:80}'" >&2
    failed=1
  fi
fi

((failed)) || echo "calc-probe exit codes as expected"
exit "$failed"
