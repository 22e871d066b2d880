#!/usr/bin/env bash
# The bytes a frame moves, worked out by hand for named cases: the box around the old and new place, the
# backdrop read under all of it when keyed and beside the sprite when opaque, the sprite read, the box
# written, read by the server and written into its framebuffer; and a frame rate's share of a copy rate,
# whose bytes copied are each read and written. Sizes below a pixel are refused.
set -euo pipefail
lib="$(dirname "$0")/../../scripts/lib"
source "$lib/checks.sh"

# name, width, height, mode, then the box's pixels, the program's, the server's and all bytes
while read -r name width height mode box program server total; do
  expected="box_pixels $box program_bytes $program server_bytes $server bytes $total"
  actual=$("$lib/frame_bytes.py" "$width" "$height" "$mode")
  [ "$actual" = "$expected" ] || fail "$name: $actual, not $expected"
done <<'EOF_CASES'
one-pixel-keyed      1    1  keyed    4       36       32        68
one-pixel-opaque     1    1  opaque   4       32       32        64
normal-keyed        64   48  keyed    3185    37768    25480     63248
normal-opaque       64   48  opaque   3185    25480    25480     50960
wide-keyed        1024    1  keyed    2050    20496    16400     36896
large-opaque      1024  768  opaque   788225  6305800  6305800  12611600
EOF_CASES
pass "the bytes of six frames"

# 63,248 bytes a frame at 100,000 fps against 10 GB/s copied (20 GB/s read and written): 0.31624
share=$(python3 -c "import sys; sys.path.insert(0, '$lib'); from frame_bytes import fraction_of_copy_rate
print(f'{fraction_of_copy_rate(63248, 100000, 10e9):.5f}')")
[ "$share" = 0.31624 ] || fail "the share of the copy rate: $share, not 0.31624"
pass "the share of the copy rate"

for arguments in "0 48 keyed" "64 0 opaque" "64 48 transparent" "64 48" "-1 48 keyed"; do
  code=0
  "$lib/frame_bytes.py" $arguments >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "frame_bytes.py $arguments: exit code $code, not 2"
done
pass "sizes below a pixel and unknown modes refused"
