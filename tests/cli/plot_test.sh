#!/usr/bin/env bash
# scripts/plot on fixed reports: suites side by side as bars, and single runs' ticks over time, each a
# PNG of the size it promises (no pixel goldens: the picture is gnuplot's); a file that is no report is
# refused with exit code 2, naming it, and leaves no picture.
set -euo pipefail
here=$(dirname "$0")
plot="$here/../../scripts/plot"
source "$here/../../scripts/lib/checks.sh"
command -v gnuplot >/dev/null || { echo "skipped: gnuplot is not installed (scripts/setup installs it)"; exit 0; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The PNG signature, then the IHDR chunk's width and height.
png_size() {
  python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}

"$plot" "$here/compare/suite-a.json" "$here/compare/suite-b.json" "$here/compare/single-small-keyed.json" \
  -o "$scratch/suites.png" || fail "the suites were not drawn"
[ "$(png_size "$scratch/suites.png")" = 1000x500 ] || fail "the suites' picture: $(png_size "$scratch/suites.png")"

"$plot" "$here/compare/keyed.json" -o "$scratch/ticks.png" "$here/compare/opaque-toolkit.json" ||
  fail "the ticks were not drawn"
[ "$(png_size "$scratch/ticks.png")" = 1000x500 ] || fail "the ticks' picture: $(png_size "$scratch/ticks.png")"

code=0
"$plot" "$here/compare/keyed.json" "$here/compare/three-files.txt" -o "$scratch/bad.png" 2>"$scratch/err" || code=$?
[ "$code" -eq 2 ] || fail "a file that is no report: exit code $code, not 2"
grep -q "^plot: .*three-files.txt" "$scratch/err" || fail "no message naming the bad file: $(cat "$scratch/err")"
[ ! -e "$scratch/bad.png" ] || fail "a picture was drawn from a bad file"
pass "suites as bars, single runs as ticks, 1000x500 PNGs; a bad file refused"
