#!/usr/bin/env bash
# scripts/compare on fixed reports: three files, two suites and a single run, as text and Markdown
# (golden), with the ratios to the first and the one difference within the runs' noise marked; two
# single runs figure by figure, where a figure of 0 in A gives no ratio; a file that is missing or no
# report is refused with exit code 2, naming it.
set -euo pipefail
here=$(dirname "$0")
compare=$(realpath "$here/../../scripts/compare")
source "$here/../../scripts/lib/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$here/compare"

"$compare" suite-a.json suite-b.json single-small-keyed.json >"$scratch/three"
diff -u three-files.txt "$scratch/three" || fail "the three files' table differs from the golden one"
"$compare" --markdown suite-a.json suite-b.json single-small-keyed.json >"$scratch/three.md"
diff -u three-files.md "$scratch/three.md" || fail "the Markdown table differs from the golden one"
# The intervals 19000-23000 and 20500-23500 overlap; 4000-4200 and 4400-4600 do not.
grep -Eq '^small-keyed +21000\.0\* +22000\.0 +25000\.0 +1\.048~ +1\.190$' "$scratch/three" ||
  fail "within noise: $(grep '^small-keyed' "$scratch/three")"
grep -Eq '^large-opaque +4100\.0\* +4500\.0 +- +1\.098 +-$' "$scratch/three" ||
  fail "beyond noise: $(grep '^large-opaque' "$scratch/three")"

"$compare" keyed.json opaque-toolkit.json >"$scratch/table"
diff -u keyed-against-opaque-toolkit.txt "$scratch/table" || fail "the single runs' table differs from the golden one"
"$compare" opaque-toolkit.json keyed.json >"$scratch/reverse"
grep -Eq '^tick_min +0 +9000 +-$' "$scratch/reverse" || fail "a figure of 0 in A: $(grep tick_min "$scratch/reverse")"
grep -Eq '^fps +5000.0 +20000.0 +4.000$' "$scratch/reverse" || fail "the reverse ratio: $(grep '^fps' "$scratch/reverse")"

echo '[1, 2]' >"$scratch/list.json"
echo '{"fps": NaN, "frames": 1, "elapsed_seconds": 1, "tick_median": 1, "tick_count": 1}' >"$scratch/nan.json"
for bad in "$scratch/absent.json" "$scratch/list.json" "$scratch/nan.json" three-files.txt; do
  code=0
  "$compare" suite-a.json keyed.json "$bad" >/dev/null 2>"$scratch/err" || code=$?
  [ "$code" -eq 2 ] || fail "$(basename "$bad"): exit code $code, not 2"
  grep -q "^compare: .*$(basename "$bad")" "$scratch/err" || fail "$(basename "$bad"): no message naming it"
done
pass "three files with noise marked, text and Markdown, single runs figure by figure, bad files refused"
