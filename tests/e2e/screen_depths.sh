#!/usr/bin/env bash
# Screens of other depths than 24 bits, each in an X server of its own: on 16 and 30 bits the window shows
# the backdrop and animates with no warning of the toolkit's; on 8 bits, which the toolkit cannot paint,
# the program refuses at start-up with one box that the X server draws, closed by Return, a click on OK
# or the window manager, and exit code 1; an unattended run there reports the refusal, with no box.
source "$(dirname "$0")/harness.sh"

readonly REFUSAL="The screen has 8 bits per pixel, which Framolux cannot draw in. Its window would stay black. Run it on a screen of 16 or more bits per pixel."
# The toolkit's warnings of a paint that has nowhere to go: a flood of them on every frame.
readonly PAINT_WARNINGS='QPainter::|paintEngine'

# on_screen DEPTH: this test's X session from here on has a screen of that depth.
on_screen() {
  xsession_stop
  XSESSION_SCREEN=1280x1024x$1
  xsession_start "$E2E_SCRATCH/x$1" || fail "no X session of depth $1"
}

expect_no_paint_warnings() {
  ! grep -Eq "$PAINT_WARNINGS" "$1" || fail "the toolkit warned: $(grep -Ec "$PAINT_WARNINGS" "$1") lines like \"$(grep -Em 1 "$PAINT_WARNINGS" "$1")\""
}

# backdrop_shown: a screenshot shows the main window with a menu bar 10 to 60 pixels high and below it
# the ground, within E2E_TOLERANCE. Away from 24 bits the window presents through the toolkit, whose
# client view has no X window of its own to tell its place, so the ground's top row in the picture does.
backdrop_shown() {
  local x y w h top shot="$E2E_SCRATCH/ground.ppm"
  read -r x y w h < <(window_inner "$FRAMOLUX_WINDOW")
  screenshot "$shot"
  convert "$E2E_GROUND" -crop "${w}x1+0+0" +repage "$E2E_SCRATCH/top.ppm"
  for ((top = 10; top <= 60; top++)); do
    convert "$shot" -crop "${w}x1+$x+$((y + top))" +repage "$E2E_SCRATCH/row.ppm"
    same_pixels "$E2E_SCRATCH/row.ppm" "$E2E_SCRATCH/top.ppm" || continue
    CLIENT_X=$x CLIENT_Y=$((y + top)) CLIENT_W=$w CLIENT_H=$((h - top))
    crop_client "$shot" "$E2E_SCRATCH/ground-client.ppm"
    crop_ground "$E2E_SCRATCH/ground-expected.ppm"
    same_pixels "$E2E_SCRATCH/ground-client.ppm" "$E2E_SCRATCH/ground-expected.ppm"
    return
  done
  return 1
}

XSESSION_SCREEN=1280x1024x16
e2e_begin

# Each depth with the colour distance its screenshots are off by: 5 or 6 bits a colour lose up to 8 of
# 255 in a channel, and 10 bits read back as 8 may round a step; a black or wrong window is off by far more.
while IFS='|' read -r depth tolerance; do
  [ "$depth" = 16 ] || on_screen "$depth"
  E2E_TOLERANCE=$tolerance
  start_program "$(picture_folder "draw-$depth")"
  wait_until "$E2E_WAIT" backdrop_shown || fail "depth $depth: no backdrop below a menu bar (last: $E2E_SCRATCH/ground.ppm)"
  click_window "$FRAMOLUX_WINDOW" 200 200
  wait_for_animation
  focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
  press Return
  expect_exit 0
  expect_no_paint_warnings "$E2E_RUN/framolux.log"
  E2E_TOLERANCE=0
  folder=$(picture_folder "unattended-$depth")
  cli "$folder" --start --frames 2000 --report json
  [ "$CLI_EXIT" -eq 0 ] || fail "depth $depth: an unattended run exits with $CLI_EXIT: $(cat "$folder/err")"
  [ "$(json_field "$folder/out" screen_depth)" = "$depth" ] || fail "the report's screen depth is not $depth"
  [ "$(json_field "$folder/out" frames)" = 2000 ] || fail "depth $depth: $(json_field "$folder/out" frames) frames, not 2000"
  pass "depth $depth: the backdrop below the menu bar, the animation, exit code 0, no paint warnings"
done <<'EOF'
16|4%
30|1%
EOF

on_screen 8
# dismiss_box HOW: closes the refusal's box as a person would.
dismiss_box() {
  local box=$1 x y w h
  case $2 in
    Return) focus "$box" || fail "the box gets no focus"; press Return ;;
    OK) read -r x y w h < <(window_inner "$box"); xdotool mousemove --sync $((x + w / 2)) $((y + h - 30)) click 1 ;;
    close) wmctrl -i -c "$box" ;;
  esac
}
for how in Return OK close; do
  start_folder=$(picture_folder "refusal-$how")
  framolux_start "$E2E_PROGRAM" "$start_folder"
  E2E_RUN=$start_folder
  wait_until "$E2E_WAIT" eval 'box=$(framolux_dialog)' || fail "no box titled framolux on an 8-bit screen"
  [ -z "$(framolux_window)" ] || fail "the main window showed on an 8-bit screen"
  if [ "$how" = Return ]; then
    # The box's three lines of text, above its button; a box just shown may not be drawn yet. The core
    # font's stops are a pixel or two, which the reading mistakes one for another: the words count.
    read -r x y w h < <(window_inner "$box")
    words() { tr -s '\n ' '  ' | tr -d '.,:;' | sed 's/ *$//'; }
    reads() {
      screenshot "$E2E_SCRATCH/box.ppm"
      convert "$E2E_SCRATCH/box.ppm" -crop "${w}x$((h - 44))+$x+$y" +repage -colorspace Gray -resize 300% \
        "$E2E_SCRATCH/box-text.png"
      text=$(tesseract "$E2E_SCRATCH/box-text.png" - --psm 6 2>/dev/null | words)
      [ "$text" = "$(words <<<"$REFUSAL")" ]
    }
    wait_until "$E2E_WAIT" reads || fail "the box reads \"$text\", not \"$REFUSAL\""
  fi
  dismiss_box "$box" "$how"
  expect_exit 1
  grep -qxF "framolux: $REFUSAL" "$start_folder/framolux.log" || fail "the refusal was not said on the error output"
  expect_no_paint_warnings "$start_folder/framolux.log"
  expect_no_sanitizer_report
  pass "depth 8, closed by $how: the refusal's box, no main window, exit code 1"
done

folder=$(picture_folder unattended-8)
cli "$folder" --start --seconds 3 --report json
[ "$CLI_EXIT" -eq 1 ] || fail "an unattended run on an 8-bit screen exits with $CLI_EXIT, not 1"
[ "$(json_field "$folder/out" failure)" = "$REFUSAL" ] || fail "the report's failure is \"$(json_field "$folder/out" failure)\""
[ "$(json_field "$folder/out" frames)" = 0 ] || fail "frames were drawn on an 8-bit screen"
grep -qxF "framolux: $REFUSAL" "$folder/err" || fail "the refusal was not said on the error output"
expect_no_paint_warnings "$folder/err"
pass "depth 8, unattended: the refusal in the report and on the error output, exit code 1, no box"
