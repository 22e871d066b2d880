#!/usr/bin/env bash
# scripts/bench's command line, through --plan, which says what a run would do and ends before building
# anything: the load's CPUs (by default the ones below the counter's, never a measured one), the sweep's
# sizes and cases, the defaults of a sweep under load; and each bad command line refused with exit code 2,
# naming what is wrong.
set -euo pipefail
bench="$(dirname "$0")/../../scripts/bench"
source "$(dirname "$0")/../../scripts/lib/checks.sh"
# The plans name CPUs up to 14.
if (($(nproc --all) < 15)); then
  echo "skipped: the plans name CPUs up to 14, and this machine has $(nproc --all)"
  exit 77
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# name | arguments | a line the plan holds
while IFS='|' read -r name arguments expected; do
  plan=$("$bench" --plan $arguments) || fail "$name: --plan $arguments failed"
  grep -qF -- "$expected" <<<"$plan" || fail "$name: the plan lacks '$expected': $plan"
done <<'EOF_PLANS'
load below the counter|--cpus 14,13,12 --load 2|the load on CPUs 11,10
load past the measured|--cpus 10,11,12 --load 2|the load on CPUs 9,8
load as asked|--cpus 14,13,12 --load-cpus 8,3|the load on CPUs 8,3
load of its count|--cpus 14,13,12 --load 1 --load-cpus 8|the load on CPUs 8
quiet|--cpus 14,13,12|no load
the whole sweep|--sweep|sizes 16x12 32x24 64x48 128x96 256x192 256x256 512x384 1024x768; cases keyed-batch1 keyed-batch16 opaque-batch1 opaque-batch16
a quiet sweep's runs|--sweep|5 rounds, 320 measured runs of 1.5 s
a load sweep's runs|--sweep --load-cpus 8|9 rounds, 576 measured runs of 1 s
a narrowed sweep|--sweep --sizes 100x10,64x48 --cases opaque-batch16 --rounds 2 3|2 rounds, 8 measured runs of 3 s
the shipped cases|--load-cpus 8|9 rounds, 180 measured runs of 2 s
EOF_PLANS
pass "plans: the load's CPUs, the sweep's sizes, cases and defaults"

# name | arguments | a word of the message
while IFS='|' read -r name arguments named; do
  code=0
  "$bench" --plan $arguments >/dev/null 2>"$errors" || code=$?
  message=$(cat "$errors")
  [ "$code" -eq 2 ] || fail "$name: exit code $code, not 2"
  grep -qF -- "$named" <<<"$message" || fail "$name: the message does not name '$named': $message"
done <<'EOF_BAD'
no load|--load 0|--load
load of words|--load two|--load
load on a measured CPU|--cpus 14,13,12 --load-cpus 8,13|CPU 13
load on the counter's CPU|--cpus 14,13,12 --load-cpus 12|CPU 12
load on no such CPU|--load-cpus 4096|4096
load on a CPU twice|--load-cpus 8,8|twice
counts that differ|--load 2 --load-cpus 8|different
load past CPU 0|--cpus 14,13,2 --load 3|only 2 CPUs
sizes without a sweep|--sizes 16x12|--sweep
cases without a sweep|--cases keyed-batch1|--sweep
a size without a height|--sweep --sizes 16x|16x
a size of nothing|--sweep --sizes 0x12|0x12
a size twice|--sweep --sizes 16x12,16x12|twice
an unknown case|--sweep --cases keyed|keyed
a case twice|--sweep --cases opaque-batch1,opaque-batch1|twice
no seconds|--sweep 0|SECONDS
no rounds|--sweep --rounds 0|--rounds
measured on no such CPU|--cpus 15,13,12|--cpus
EOF_BAD
pass "bad command lines refused"
