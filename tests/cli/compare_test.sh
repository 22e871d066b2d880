#!/usr/bin/env bash
# scripts/compare on two fixed reports: the side-by-side table with its ratios (golden), a figure of 0 in
# A gives no ratio, and a file that is missing or no report is refused with exit code 2.
set -euo pipefail
here=$(dirname "$0")
compare="$here/../../scripts/compare"
source "$here/../../scripts/lib/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$compare" "$here/compare/keyed.json" "$here/compare/opaque-toolkit.json" >"$scratch/table"
diff -u "$here/compare/keyed-against-opaque-toolkit.txt" "$scratch/table" || fail "the table differs from the golden one"

"$compare" "$here/compare/opaque-toolkit.json" "$here/compare/keyed.json" >"$scratch/reverse"
grep -Eq '^tick_min +0 +9000  -$' "$scratch/reverse" || fail "a figure of 0 in A: $(grep tick_min "$scratch/reverse")"
grep -Eq '^fps +5000.0 +20000.0  4.000$' "$scratch/reverse" || fail "the reverse ratio: $(grep '^fps' "$scratch/reverse")"

echo '[1, 2]' >"$scratch/list.json"
for bad in "$scratch/absent.json" "$scratch/list.json" "$here/compare/keyed-against-opaque-toolkit.txt"; do
  code=0
  "$compare" "$here/compare/keyed.json" "$bad" >/dev/null 2>"$scratch/err" || code=$?
  [ "$code" -eq 2 ] || fail "$(basename "$bad"): exit code $code, not 2"
  grep -q "^compare: .*$(basename "$bad")" "$scratch/err" || fail "$(basename "$bad"): no message naming it"
done
pass "golden table, no ratio over 0, bad files refused"
