#!/usr/bin/env bash
# Bursts of input at the running program, as fast as xdotool sends them. First bursts of window-state
# changes that end maximized, the first of them before the window was ever restored: each leaves the
# program with the window system's size, so a restart sweeps from the corner at that outer size over
# the whole client area. Then hundreds of clicks, menu choices by access key, resize requests and
# maximize toggles; afterwards one animation runs (a changing positive frame rate; one sprite over the
# backdrop, no trail, moving) and the menu still works. Return ends the program with exit code 0 and
# the sanitizers report nothing.
source "$(dirname "$0")/harness.sh"
e2e_begin

readonly STATE_BURSTS=4 SWEEP_FRAMES=1500 ROUNDS=10 CLICKS_PER_ROUND=30

start_program "$(picture_folder run)"
wait_for_caption "$IDLE_CAPTION"
expect_ground_only
click_window "$FRAMOLUX_WINDOW" 640 500
wait_for_animation
pass "animation runs before the burst: up to $FPS_MAX FPS"

# maximize: the window manager maximizes the window; waits until it has.
maximize() {
  wmctrl -i -r "$FRAMOLUX_WINDOW" -b add,maximized_vert,maximized_horz
  wait_until "$E2E_WAIT" eval '[ "$(window_outer "$FRAMOLUX_WINDOW")" = "0 0 1280 1024" ]' ||
    fail "not maximized again: $(window_outer "$FRAMOLUX_WINDOW")"
}

# Toggles and sizes in quick succession, so that the window manager's frame and state change while
# the program still handles the changes before. The sweep reaches both turning points, which depend
# on the outer size.
for ((burst = 1; burst <= STATE_BURSTS; burst++)); do
  for ((toggle = 0; toggle < burst + 2; toggle++)); do
    wmctrl -i -r "$FRAMOLUX_WINDOW" -b toggle,maximized_vert,maximized_horz
    xdotool windowsize "$FRAMOLUX_WINDOW" $((500 + 20 * toggle)) 400
  done
  maximize
  watch_from_here
  click_window "$FRAMOLUX_WINDOW" 640 500
  draw_frames "$SWEEP_FRAMES"
  expect_frame figlo2.bmp transparent
  expect_from_corner
  pass "state burst $burst ($((burst + 2)) toggles): after a restart the sprite sweeps from the corner," \
    "at $SPRITE_X,$SPRITE_Y after about $FRAMES_SEEN frames, over the whole client area"
done

# One round in a single xdotool run, with no pause between its events: clicks, every menu item, two
# sizes (the window manager refuses them while the window is maximized; they are requests all the same),
# then a toggle of the maximized state. The pointer stays clear of the open menu, in every size.
burst_round() {
  local half=$((CLICKS_PER_ROUND / 2))
  xdotool mousemove --window "$FRAMOLUX_WINDOW" 300 300 \
    click --repeat "$half" --delay 1 1 \
    key --delay 0 alt+e s alt+e t \
    windowsize "$FRAMOLUX_WINDOW" $((500 + 40 * $1)) $((400 + 30 * $1)) \
    click --repeat "$half" --delay 1 1 \
    key --delay 0 alt+e l alt+e n \
    windowsize "$FRAMOLUX_WINDOW" $((1000 - 30 * $1)) $((800 - 20 * $1))
  wmctrl -i -r "$FRAMOLUX_WINDOW" -b toggle,maximized_vert,maximized_horz
}

started=$(date +%s%N)
for ((round = 0; round < ROUNDS; round++)); do
  burst_round "$round"
done
pass "burst sent in $((($(date +%s%N) - started) / 1000000)) ms: $((ROUNDS * CLICKS_PER_ROUND)) clicks," \
  "$((ROUNDS * 4)) menu choices, $((ROUNDS * 2)) resize requests, $ROUNDS maximize toggles"

# A menu the burst left open closes with Escape; the window is maximized again, so that the whole
# sweep lies on the screen.
menu_closed() {
  other_windows >/dev/null || return 0
  press Escape
  return 1
}
wait_until "$E2E_WAIT" menu_closed || fail "a menu stays open after the burst"
maximize
focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
framolux_running || fail "the program ended during the burst"

wait_for_animation
pass "after the burst the frame rate keeps changing above 0: up to $FPS_MAX FPS"

# The burst's transparency choices may not all have arrived; the window tells which way the sprite is
# drawn: its pure blue shows only while the key colour is opaque.
watch_from_here
choose n
transparency=transparent
for shot in 1 2 3; do
  client_area
  screenshot "$E2E_SCRATCH/mode-shot.ppm"
  crop_client "$E2E_SCRATCH/mode-shot.ppm" "$E2E_SCRATCH/mode.ppm"
  [ "$(colour_count "$E2E_SCRATCH/mode.ppm" "$KEY_COLOUR")" -eq 0 ] || transparency=opaque
done
expect_frame figlo2.bmp "$transparency"
expect_from_corner
first="$SPRITE_X,$SPRITE_Y"
pass "n after the burst: one figlo2.bmp ($transparency) at $first over the backdrop, no trail, on its way from the corner"

cp "$E2E_CLIENT" "$E2E_SCRATCH/first-client.ppm"
client_differs() {
  screenshot "$E2E_SCRATCH/later-shot.ppm"
  crop_client "$E2E_SCRATCH/later-shot.ppm" "$E2E_SCRATCH/later-client.ppm"
  ! same_pixels "$E2E_SCRATCH/first-client.ppm" "$E2E_SCRATCH/later-client.ppm"
}
wait_until "$E2E_WAIT" client_differs || fail "the client area stays as it was with the sprite at $first"
expect_frame figlo2.bmp "$transparency"
pass "the sprite moves on: now at $SPRITE_X,$SPRITE_Y"

press Return
expect_exit 0
pass "Return ends the program with exit code 0"
expect_no_sanitizer_report
pass "no sanitizer report on the program's output"
