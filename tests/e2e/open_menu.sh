#!/usr/bin/env bash
# The open settings menu holds the animation: opened by Alt+E or by the mouse while the sprite moves,
# the caption comes to read 0 FPS (the tick in which it opened still counts the frames before it) and
# stays there while the menu is open. Closed by Escape the animation goes on; closed by a choice, the
# chosen sprite moves. Afterwards Return still reaches the window and ends the program.
source "$(dirname "$0")/harness.sh"
e2e_begin

# Looks at the caption while the menu stays open, 50 ms apart: a little more than ten ticks.
readonly LOOKS_WHILE_OPEN=20

start_program "$(picture_folder run)"
wait_for_caption "$IDLE_CAPTION"
expect_ground_only
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
pass "the animation runs: up to $FPS_MAX FPS"

# expect_paused HOW: the menu opened by HOW is open, the caption reads 0 FPS, and it still does at every
# look while the menu stays open.
expect_paused() {
  local look figure
  wait_until "$E2E_WAIT" eval '[ "$(caption_figure)" = 0 ]' ||
    fail "$1: the caption reads \"$(caption_of "$FRAMOLUX_WINDOW")\", never 0 FPS, with the menu open"
  for ((look = 0; look < LOOKS_WHILE_OPEN; look++)); do
    sleep 0.05
    figure=$(caption_figure)
    [ "$figure" = 0 ] || fail "$1: $figure FPS at look $look with the menu open"
  done
  other_windows >/dev/null || fail "$1: the menu closed by itself"
}

# pause_case NAME OPEN CLOSE SPRITE TRANSPARENT MARKS: OPEN opens the menu during the animation, which
# then holds; CLOSE closes it, after which SPRITE (TRANSPARENT or opaque) moves again and the menu shows
# the check marks MARKS (small, normal, large, transparency).
pause_case() {
  $2
  expect_paused "$1"
  $3
  wait_until "$E2E_WAIT" eval '! other_windows >/dev/null' || fail "$1: the menu stayed open"
  wait_for_animation
  expect_frame "$4" "$5"
  expect_check_marks "$6"
  pass "$1: 0 FPS while open, then up to $FPS_MAX FPS with $4 ($5), marks $6"
}

pause_case "Alt+E, then Escape" open_menu "press Escape" figlo2.bmp transparent 0101
pause_case "mouse, then Escape" open_menu_by_mouse "press Escape" figlo2.bmp transparent 0101
pause_case "Alt+E, then small" open_menu "press s" figlo3.bmp transparent 1001
pause_case "mouse, then large" open_menu_by_mouse "click_menu_row 2" figlo.bmp transparent 0011
pause_case "Alt+E, then transparency" open_menu "press t" figlo.bmp opaque 0010

# Escape leaves the menu bar without the keyboard: Return reaches the window.
press Return
expect_exit 0
expect_no_sanitizer_report
pass "after the menu, Return ends the program with exit code 0"
