#!/usr/bin/env bash
# Changing the window's size while the animation runs, as a person does it through the window manager:
# restore (at 228,157, 696 by 480 with the frame, the first time), drag the frame larger, minimize and
# bring back, maximize. Each change sends the sprite back to the corner and the animation goes on.
source "$(dirname "$0")/harness.sh"
e2e_begin

start_program "$(picture_folder run)"
wait_for_caption "$IDLE_CAPTION"
expect_ground_only
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation

outer_is() {
  [ "$(window_outer "$FRAMOLUX_WINDOW")" = "$1" ]
}

# The title bar lies in the frame's top extent, above the window.
double_click_title() {
  local x y w h top
  read -r x y w h < <(window_outer "$FRAMOLUX_WINDOW")
  top=$(xprop -id "$FRAMOLUX_WINDOW" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | cut -d, -f3)
  xdotool mousemove $((x + w / 2)) $((y + top / 2)) click --repeat 2 --delay 100 1
}

# back_in_the_corner WHAT: after the change the sprite sweeps from the corner again and the frame rate
# keeps changing above 0.
back_in_the_corner() {
  expect_frame figlo2.bmp transparent
  expect_from_corner
  wait_for_animation
  pass "$1: outer $(window_outer "$FRAMOLUX_WINDOW"), sprite at $SPRITE_X,$SPRITE_Y from the corner (at most $FRAMES_BOUND frames), up to $FPS_MAX FPS"
}

watch_from_here
double_click_title
wait_until "$E2E_WAIT" outer_is "228 157 696 480" ||
  fail "restored to $(window_outer "$FRAMOLUX_WINDOW"), not 228 157 696 480"
back_in_the_corner "restored"
outer_is "228 157 696 480" || fail "the restored bounds moved on to $(window_outer "$FRAMOLUX_WINDOW")"

# A drag of the frame's bottom-right grip, 200 pixels right and 150 down, let go once the window
# manager has followed it.
watch_from_here
read -r x y w h < <(window_outer "$FRAMOLUX_WINDOW")
xdotool mousemove --sync $((x + w - 3)) $((y + h - 2)) mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --sync $((x + w - 3 + step * 50)) $((y + h - 2 + step * 75 / 2))
done
wait_until "$E2E_WAIT" outer_is "228 157 896 630" ||
  fail "dragged to $(window_outer "$FRAMOLUX_WINDOW"), not 228 157 896 630"
xdotool mouseup 1
back_in_the_corner "dragged larger"

window_state_is() {
  xprop -id "$FRAMOLUX_WINDOW" WM_STATE | grep -q "window state: $1"
}
xdotool windowminimize "$FRAMOLUX_WINDOW"
wait_until "$E2E_WAIT" window_state_is Iconic || fail "not minimized"
wait_for_animation
pass "minimized: the animation goes on at up to $FPS_MAX FPS"
watch_from_here
wmctrl -i -a "$FRAMOLUX_WINDOW"
wait_until "$E2E_WAIT" window_state_is Normal || fail "not brought back"
back_in_the_corner "brought back from minimized"

watch_from_here
double_click_title
wait_until "$E2E_WAIT" outer_is "0 0 1280 1024" ||
  fail "maximized to $(window_outer "$FRAMOLUX_WINDOW"), not the whole screen"
back_in_the_corner "maximized again"

press Return
expect_exit 0
pass "Return ends the program with exit code 0"
