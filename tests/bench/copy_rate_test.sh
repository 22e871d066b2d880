#!/usr/bin/env bash
# bench/copy_rate's command line and output: a bad number of seconds refused with exit code 2, and a short
# run's line in the fields scripts/bench reads, after at least one whole pass of its buffer.
set -euo pipefail
copy_rate=$1
source "$(dirname "$0")/../../scripts/lib/checks.sh"

for arguments in "" "0" "-1" "1s" "nan" "inf" "1e9" "1 2"; do
  code=0
  "$copy_rate" $arguments >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "copy_rate $arguments: exit code $code, not 2"
done
pass "bad seconds refused"

line=$("$copy_rate" 0.01)
[[ $line =~ ^bytes_per_second\ [1-9][0-9]*\ passes\ [1-9][0-9]*\ megabytes\ 64$ ]] || fail "copy_rate 0.01 printed: $line"
pass "the fields of a run: $line"
