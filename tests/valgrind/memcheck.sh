#!/usr/bin/env bash
# The program under valgrind's memcheck in a real window: start-up, a click, a few hundred frames with
# the normal sprite, a change to the large one drawn opaque and a few hundred frames more, Return.
# Memcheck must find no invalid read or write, no use of uninitialised values and no block definitely
# lost; errors inside system libraries are suppressed by the file given as third argument. The program
# must be built without sanitizers: valgrind cannot run one that has them.
source "$(dirname "$0")/../e2e/harness.sh"
readonly SUPPRESSIONS=$(realpath "$3")
readonly FRAMES=250
# Memcheck runs the program 20 to 50 times slower than it runs by itself.
E2E_WAIT=300
e2e_begin

# Children that system libraries fork (the D-Bus library starts its bus that way) run none of our code.
report="$E2E_SCRATCH/memcheck.log"
start_program "$(picture_folder run)" valgrind --tool=memcheck --error-exitcode=99 \
  --suppressions="$SUPPRESSIONS" --gen-suppressions=all --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --child-silent-after-fork=yes --num-callers=40 --log-file="$report"
wait_for_caption "$IDLE_CAPTION"
pass "started under memcheck: $IDLE_CAPTION"

focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
click_window "$FRAMOLUX_WINDOW" 640 500
draw_frames "$FRAMES"
pass "about $FRAMES_SEEN frames of figlo2.bmp drawn, at $(caption_figure) FPS"
choose l
choose t
draw_frames "$FRAMES"
pass "about $FRAMES_SEEN frames of figlo.bmp drawn opaque, at $(caption_figure) FPS"

press Return
framolux_wait_exit "$E2E_WAIT" || fail "the program did not end after Return"
if [ "$FRAMOLUX_EXIT" -ne 0 ]; then
  grep -E -A 16 '^==[0-9]+== (Invalid|Conditional|Use of|Syscall|Mismatched|Source and|[0-9,]+ .* lost)' \
    "$report" | head -n 100 >&2 || true
  fail "exit code $FRAMOLUX_EXIT, not 0 (memcheck's for errors is 99); the whole report is $report"
fi
pass "Return ends the program with exit code 0, and memcheck counts no error"
grep -E 'ERROR SUMMARY|definitely lost' "$report" | sed 's/^==[0-9]*== *//' | while read -r line; do pass "$line"; done
