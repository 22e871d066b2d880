#!/usr/bin/env bash
# The settings menu by its access keys and by the mouse: each size choice restarts the animation from
# the corner with that sprite, also before the first click; the transparency item shows and hides the
# key colour and survives size choices.
source "$(dirname "$0")/harness.sh"
e2e_begin

start_program "$(picture_folder run)"
wait_for_caption "$IDLE_CAPTION"
expect_ground_only

expect_check_marks 0101
pass "at start normal and transparency are checked"

# choose_size KEY PICTURE TRANSPARENT MARKS: the choice restarts the sweep from the corner with PICTURE
# and leaves the check marks MARKS.
choose_size() {
  watch_from_here
  choose "$1"
  expect_frame "$2" "$3"
  expect_from_corner
  expect_check_marks "$4"
  pass "$1: $2 ($3) at $SPRITE_X,$SPRITE_Y, on its way from the corner (at most $FRAMES_BOUND frames), marks $4"
}

# Before any click a size choice starts the animation.
watch_from_here
choose s
wait_for_animation
expect_frame figlo3.bmp transparent
expect_from_corner
expect_check_marks 1001
pass "s before the first click: the animation runs with figlo3.bmp from the corner (at most $FRAMES_BOUND frames), up to $FPS_MAX FPS"

choose_size n figlo2.bmp transparent 0101
choose_size l figlo.bmp transparent 0011
choose_size l figlo.bmp transparent 0011

choose t
expect_frame figlo.bmp opaque
blue=$(colour_count "$E2E_CLIENT" "$KEY_COLOUR")
((blue > 0)) || fail "transparency off, yet no pure blue in the window"
expect_check_marks 0010
pass "t: transparency off, $blue pure blue pixels show"

choose_size s figlo3.bmp opaque 1000

# The mouse picks the same items.
watch_from_here
choose_by_mouse 1
expect_frame figlo2.bmp opaque
expect_from_corner
expect_check_marks 0100
pass "normal by mouse: figlo2.bmp (opaque) at $SPRITE_X,$SPRITE_Y, on its way from the corner (at most $FRAMES_BOUND frames)"

choose t
expect_frame figlo2.bmp transparent
[ "$(colour_count "$E2E_CLIENT" "$KEY_COLOUR")" -eq 0 ] || fail "transparency on, yet pure blue shows"
expect_check_marks 0101
pass "t again: transparency on, the backdrop shows through the key colour"
wait_for_animation
pass "the animation goes on: up to $FPS_MAX FPS"

press Return
expect_exit 0
pass "Return ends the program with exit code 0"
