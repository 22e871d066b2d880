#!/usr/bin/env bash
# Pictures that are missing or broken: a message box titled "framolux" with the failure's text, after
# OK the program carries on (a window of the button-face colour alone after a failed start-up, the
# previous sprite after a failed size choice), nothing crashes, and Return still ends it with 0.
source "$(dirname "$0")/harness.sh"
e2e_begin

# start_after_box FOLDER TEXT: a start-up that reports TEXT before its window shows; after OK the window
# opens maximized, with no check mark in the menu, and only the button face below the menu bar.
start_after_box() {
  E2E_RUN=$1
  framolux_start "$E2E_PROGRAM" "$E2E_RUN"
  expect_message_box "$2"
  framolux_wait_window "$E2E_WAIT" || fail "no main window after the box"
  wait_for_caption "$IDLE_CAPTION"
  wait_until "$E2E_WAIT" eval '[ "$(window_outer "$FRAMOLUX_WINDOW")" = "0 0 1280 1024" ]' ||
    fail "after the box the window is not maximized: $(window_outer "$FRAMOLUX_WINDOW")"
  expect_ground_only
  expect_check_marks 0000
  pass "after OK: maximized, no check mark, only the button face"
}

# A failed start-up leaves the window with only its own colour: the backdrop is missing or empty.
use_ground button-face

folder=$(picture_folder missing-backdrop)
rm "$folder/blu.bmp"
start_after_box "$folder" "Cannot open file blu.bmp."
# The sprite still moves, over the button face and without a trail.
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
expect_frame figlo2.bmp transparent
pass "a click animates figlo2.bmp over the button face, at $SPRITE_X,$SPRITE_Y, no trail"
press Return
expect_exit 0

folder=$(picture_folder no-signature)
printf 'XX' | dd of="$folder/blu.bmp" bs=1 seek=0 conv=notrunc status=none
start_after_box "$folder" "Bitmap image is not valid."
press Return
expect_exit 0

folder=$(picture_folder cut-short)
truncate -s 10 "$folder/blu.bmp"
start_after_box "$folder" "Stream read error."
press Return
expect_exit 0

folder=$(picture_folder empty-backdrop)
: >"$folder/blu.bmp"
start_program "$folder"
wait_for_caption "$IDLE_CAPTION"
framolux_dialog >/dev/null && fail "an empty blu.bmp was reported"
expect_ground_only
expect_check_marks 0101
pass "an empty blu.bmp loads as an empty picture: no box, the button face alone, the marks set"
press Return
expect_exit 0

folder=$(picture_folder missing-sprite)
rm "$folder/figlo2.bmp"
start_after_box "$folder" "Cannot open file figlo2.bmp."
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
choose l
wait_for_animation
expect_ground_only
pass "without figlo2.bmp the empty sprite animates unseen, also after choosing large"
press Return
expect_exit 0

# A failed size choice: the box, then the animation goes on with the sprite it had.
use_ground backdrop
folder=$(picture_folder missing-small-sprite)
rm "$folder/figlo3.bmp"
start_program "$folder"
wait_for_caption "$IDLE_CAPTION"
expect_ground_only
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
open_menu
press s
expect_message_box "Cannot open file figlo3.bmp."
wait_for_animation
expect_frame figlo2.bmp transparent
expect_check_marks 1001
pass "after the box the animation goes on with figlo2.bmp, at $SPRITE_X,$SPRITE_Y, up to $FPS_MAX FPS; small is checked"
press Return
expect_exit 0
