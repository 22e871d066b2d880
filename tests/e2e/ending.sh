#!/usr/bin/env bash
# Ending the program: Return and keypad Enter, alone or with Shift, Ctrl and Alt held, idle or while
# the animation runs, and closing the window through the window manager; each ends it with exit code 0.
# Other keys do nothing.
source "$(dirname "$0")/harness.sh"
e2e_begin

runs=0

# run_until_ended PHASE ACTION...: a fresh run, idle or animating, ended by ACTION.
run_until_ended() {
  local phase=$1
  shift
  runs=$((runs + 1))
  start_program "$(picture_folder "run-$runs")"
  wait_for_caption "$IDLE_CAPTION"
  focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
  if [ "$phase" = animating ]; then
    click_window "$FRAMOLUX_WINDOW" 640 500
    wait_for_animation
  fi
  "$@"
  expect_exit 0
  pass "$phase, $*: exit code 0"
}

close_by_window_manager() {
  wmctrl -i -c "$FRAMOLUX_WINDOW"
}

# Keys other than Return reach the window and change nothing: the animation goes on.
start_program "$(picture_folder others)"
wait_for_caption "$IDLE_CAPTION"
focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
press x Escape space Tab F1 Up a 5 BackSpace Delete shift+a ctrl+x
wait_for_animation
framolux_running || fail "a key other than Return ended the program"
pass "other keys: the animation goes on at up to $FPS_MAX FPS"
press Return
expect_exit 0

run_until_ended idle press Return
run_until_ended animating press Return
run_until_ended idle press KP_Enter
run_until_ended animating press KP_Enter
run_until_ended animating press shift+Return
run_until_ended animating press ctrl+Return
run_until_ended animating press alt+Return
# A lone Alt, or a menu opened and closed again, leaves Return to the window.
run_until_ended animating press alt Return
run_until_ended animating press alt+e Escape Return
run_until_ended idle press ctrl+shift+alt+KP_Enter
run_until_ended animating press alt+F4
run_until_ended idle close_by_window_manager
run_until_ended animating close_by_window_manager
