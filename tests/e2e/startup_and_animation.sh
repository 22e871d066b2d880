#!/usr/bin/env bash
# Start-up and the animation in a real window: maximized with its menu bar over the backdrop, the idle
# caption; after a click a changing frame rate and the sprite composed over the backdrop, with the
# backdrop showing through its key colour and no trail behind it.
source "$(dirname "$0")/harness.sh"
e2e_begin

start_program "$(picture_folder run)"
wait_for_caption "$IDLE_CAPTION"
pass "idle caption: $IDLE_CAPTION"

state=$(xprop -id "$FRAMOLUX_WINDOW" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
  fail "not maximized: $state"
outer=$(window_outer "$FRAMOLUX_WINDOW")
[ "$outer" = "0 0 1280 1024" ] || fail "maximized outer bounds are $outer, not the whole screen"
pass "maximized over the whole screen, frame included"

# Before the first click only the backdrop shows, from the client area's top-left corner on.
expect_ground_only
# The window's name and its menu bar with its one entry, as the program tells the accessibility bus.
outline=$(accessible_outline) || fail "the program is not on the accessibility bus"
shown=$(grep -E $'^(frame|menu)\t' <<<"$outline")
[ "$shown" = $'frame\t'"$IDLE_CAPTION"$'\nmenu\t'"$MENU" ] || fail "the program shows"$'\n'"$shown"
pass "window \"$IDLE_CAPTION\" with the menu bar \"$MENU\", $MENU_HEIGHT pixels high; below it the client area" \
  "${CLIENT_W}x$CLIENT_H at $CLIENT_X,$CLIENT_Y shows the backdrop"

click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
pass "a click starts the animation: up to $FPS_MAX FPS, changing"

expect_frame figlo2.bmp transparent
first="$SPRITE_X,$SPRITE_Y"
[ "$(colour_count "$E2E_CLIENT" "$KEY_COLOUR")" -eq 0 ] || fail "key colour visible"
pass "sprite at $first over the backdrop, key colour see-through, no trail"
moved() {
  expect_frame figlo2.bmp transparent
  [ "$SPRITE_X,$SPRITE_Y" != "$first" ]
}
wait_until "$E2E_WAIT" moved || fail "the sprite stays at $first"
pass "sprite moved on to $SPRITE_X,$SPRITE_Y, still without a trail"

press Return
expect_exit 0
pass "Return ends the program with exit code 0"
