#!/usr/bin/env bash
# --validate with other windows about: where another client's window or a second copy of the program
# lies over the client area, the window cannot be read back (exit code 4, the reason in the report),
# and the copy on top validates as ok; another client drawing into the client area over and over, with
# nothing over it, is a difference (exit code 3).
source "$(dirname "$0")/harness.sh"
e2e_begin

readonly COVERED_REASON="the window is covered by another window"

# start_validating NAME: a copy of the program animating with --validate and a JSON report, in a folder
# of its own, and its main window, found by its process (the X server hands a window's id out again once
# its client has gone). Sets FRAMOLUX_PID, FRAMOLUX_WINDOW and E2E_RUN.
start_validating() {
  E2E_RUN=$(picture_folder "$1")
  (cd "$E2E_RUN" && exec "$E2E_PROGRAM" --start --validate --report json --report-file report.json) \
    >"$E2E_RUN/framolux.log" 2>&1 &
  FRAMOLUX_PID=$!
  main_window_of_run() {
    FRAMOLUX_WINDOW=$(xdotool search --all --onlyvisible --pid "$FRAMOLUX_PID" --name '^(Form1|Framolux .*)$' \
      2>/dev/null | head -n 1)
    [ -n "$FRAMOLUX_WINDOW" ] || ! framolux_running
  }
  wait_until "$E2E_WAIT" main_window_of_run && [ -n "$FRAMOLUX_WINDOW" ] || fail "$1: no main window appeared"
  wait_for_animation
}

# end_with_return: Return sent to the program's window, which neither raises nor focuses it. The key's
# release may find the window gone. xdotool types into a window with the focus as the keyboard would,
# so the release is never left out: a key held down would repeat into the next copy.
end_with_return() {
  xdotool key --window "$FRAMOLUX_WINDOW" Return 2>/dev/null || true
}

# expect_validation CODE OUTCOME [REASON]: the program ends with CODE and its report's validation says
# OUTCOME, for "impossible" with REASON.
expect_validation() {
  expect_exit "$1"
  local outcome reason
  outcome=$(json_field "$E2E_RUN/report.json" validation)
  reason=$(json_field "$E2E_RUN/report.json" validation_reason)
  [ "$outcome" = "$2" ] || fail "validation \"$outcome\", not \"$2\" (reason: $reason)"
  [ -z "${3:-}" ] || [ "$reason" = "$3" ] || fail "the reason is \"$reason\", not \"$3\""
}

# Another client's window over part of the client area.
start_validating xmessage
xmessage -geometry 400x300+100+200 "over the program's window" >/dev/null 2>&1 &
MESSAGE_PID=$!
wait_until "$E2E_WAIT" eval 'xdotool search --onlyvisible --name "^xmessage$" >/dev/null 2>&1' ||
  fail "xmessage showed no window"
end_with_return
expect_validation 4 impossible "$COVERED_REASON"
stop_pid "$MESSAGE_PID"
pass "xmessage over part of the window: exit code 4, \"$COVERED_REASON\""

# A second copy of the program, maximized over the first; the copy on top reads back what it drew.
start_validating first
first_pid=$FRAMOLUX_PID first_run=$E2E_RUN first_window=$FRAMOLUX_WINDOW
start_validating second
second_pid=$FRAMOLUX_PID second_run=$E2E_RUN second_window=$FRAMOLUX_WINDOW
FRAMOLUX_PID=$first_pid E2E_RUN=$first_run FRAMOLUX_WINDOW=$first_window
end_with_return
expect_validation 4 impossible "$COVERED_REASON"
FRAMOLUX_PID=$second_pid E2E_RUN=$second_run FRAMOLUX_WINDOW=$second_window
end_with_return
expect_validation 0 ok
pass "two copies: the one below exits with 4, \"$COVERED_REASON\"; the one on top with 0, ok"

# Another client clears the client area to a red picture again and again until after the last frame,
# with no window over it: what the window shows differs from the scene.
start_validating drawn-over
client_window=$(child_windows "$FRAMOLUX_WINDOW" | head -n 1)
[ -n "$client_window" ] || fail "the client area has no X window of its own"
convert -size 200x100 xc:red "$E2E_SCRATCH/red.png"
# display sets the window's background to the picture and clears the window with it; its exit status
# says nothing of that.
draw_red() {
  display -window "$client_window" "$E2E_SCRATCH/red.png" >/dev/null 2>&1 || true
}
draw_red
while :; do draw_red; done &
DRAWER_PID=$!
end_with_return
expect_validation 3 mismatch
stop_pid "$DRAWER_PID"
differing=$(json_field "$E2E_RUN/report.json" differing_pixels)
((differing > 10000)) || fail "only $differing pixels differ after another client drew over the window"
pass "another client drawing into the window: exit code 3, $differing differing pixels"
