# The end-to-end tests' common part: an X session of the test's own, scratch folders with the pictures,
# checks, and the reading of screenshots against the pictures the program draws.
# A test script sources it with its two arguments (the program, a scratch folder) and calls e2e_begin.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"

E2E_PROGRAM=$(realpath "$1")
E2E_SCRATCH=$(realpath -m "$2")
E2E_PICTURES=$(dirname "$E2E_PROGRAM")
# The test helper built beside the program, and the reader of screenshots.
E2E_SPRITE_MOTION="$E2E_PICTURES/sprite_motion"
E2E_SCENE_MATCH="$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/scene_match.py"
# Generous bounds for anything a loaded machine may be slow at; a test that works waits far less.
E2E_WAIT=60
# A sprite that matches shows within a few screenshots; a wrong one should not hold a test up for long.
E2E_FRAME_WAIT=20

readonly KEY_COLOUR='rgb(0,0,255)'
readonly BUTTON_FACE='rgb(240,240,240)'

e2e_end() {
  local status=$?
  if [ -n "${FRAMOLUX_PID:-}" ]; then
    stop_pid "$FRAMOLUX_PID"
    [ "$status" -eq 0 ] || tail -n 40 "$E2E_RUN/framolux.log" >&2 || true
  fi
  stop_pid "${E2E_SPY_PID:-}"
  xsession_stop
  if [ "$status" -eq 0 ]; then
    rm -rf "$E2E_SCRATCH"
  else
    echo "screenshots and logs kept in $E2E_SCRATCH" >&2
  fi
  exit "$status"
}

e2e_begin() {
  rm -rf "$E2E_SCRATCH"
  mkdir -p "$E2E_SCRATCH"
  trap e2e_end EXIT
  # A command that fails outside any check names itself before the test ends (subshells inherit the
  # trap but not the knowledge that their caller checks them, so only the main shell speaks).
  set -E
  trap '[ "$BASH_SUBSHELL" -ne 0 ] || echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
  # What the client area can show where no sprite is, cropped to the screen: the backdrop, or after a
  # start-up without one the window's colour alone.
  convert "$E2E_PICTURES/blu.bmp" -crop 1280x1024+0+0 +repage "$E2E_SCRATCH/backdrop.ppm"
  convert -size 1280x1024 "xc:$BUTTON_FACE" "$E2E_SCRATCH/button-face.ppm"
  use_ground backdrop
  { xsession_start "$E2E_SCRATCH/x" && xsession_start_accessibility; } || fail "no X session"
}

# use_ground backdrop|button-face: what the client area shows where no sprite is.
use_ground() {
  E2E_GROUND="$E2E_SCRATCH/$1.ppm"
}

# picture_folder NAME: a fresh folder holding copies of the four pictures; prints its path.
picture_folder() {
  local folder="$E2E_SCRATCH/$1"
  mkdir -p "$folder"
  cp "$E2E_PICTURES"/blu.bmp "$E2E_PICTURES"/figlo.bmp "$E2E_PICTURES"/figlo2.bmp "$E2E_PICTURES"/figlo3.bmp "$folder"
  echo "$folder"
}

# start_program FOLDER [LAUNCHER...]: runs the program there, through LAUNCHER if one is given, and
# waits for its main window (FRAMOLUX_WINDOW).
start_program() {
  E2E_RUN=$1
  framolux_start "$E2E_PROGRAM" "$E2E_RUN" "$E2E_RUN/framolux.log" "${@:2}"
  framolux_wait_window "$E2E_WAIT" || fail "no main window appeared"
}

# expect_exit CODE: the program ends by itself with CODE.
expect_exit() {
  framolux_wait_exit "$E2E_WAIT" || fail "the program did not end"
  [ "$FRAMOLUX_EXIT" -eq "$1" ] || { tail -n 40 "$E2E_RUN/framolux.log" >&2; fail "exit code $FRAMOLUX_EXIT, not $1"; }
}

# cli FOLDER ARG...: runs the program there to its end, its output in FOLDER/out and FOLDER/err; sets
# CLI_EXIT. A run that does not end by itself in time fails the test.
cli() {
  local folder=$1
  shift
  CLI_EXIT=0
  (cd "$folder" && exec timeout 120 "$E2E_PROGRAM" "$@") >"$folder/out" 2>"$folder/err" || CLI_EXIT=$?
  [ "$CLI_EXIT" -ne 124 ] || fail "framolux $* did not end by itself"
}

# json_field FILE NAME: one field of the JSON report, as Python prints it.
json_field() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"
}

# expect_no_sanitizer_report: the output of the program's last run holds no report of AddressSanitizer,
# LeakSanitizer or UndefinedBehaviorSanitizer.
expect_no_sanitizer_report() {
  local report
  report=$(grep -E -m 10 -e '^==[0-9]+==(ERROR|WARNING): ' -e 'runtime error: ' -e '^SUMMARY: [A-Za-z]+Sanitizer' \
    "$E2E_RUN/framolux.log" || true)
  [ -z "$report" ] || fail "sanitizer report on the program's output:"$'\n'"$report"
}

# open_menu: the settings menu by its access key, Alt+E.
open_menu() {
  press alt+e
  wait_until "$E2E_WAIT" other_windows >/dev/null || fail "Alt+E opened no menu"
}

# open_menu_by_mouse: the settings menu clicked open on the menu bar.
open_menu_by_mouse() {
  local x y w h
  client_area
  read -r x y w h < <(window_inner "$FRAMOLUX_WINDOW")
  xdotool mousemove --sync $((x + 40)) $((y + MENU_HEIGHT / 2)) click 1
  wait_until "$E2E_WAIT" other_windows >/dev/null || fail "a click on the menu bar opened no menu"
}

# click_menu_row ROW: the item in ROW (0 at the top) of the open settings menu clicked; the four items
# share the menu's height.
click_menu_row() {
  local x y w h
  read -r x y w h < <(window_inner "$(other_windows)")
  xdotool mousemove --sync $((x + w / 2)) $((y + h * (2 * $1 + 1) / 8)) click 1
  wait_until "$E2E_WAIT" eval '! other_windows >/dev/null' || fail "the menu stayed open after a click on row $1"
}

# choose_by_mouse ROW: the settings menu clicked open, then its item in ROW.
choose_by_mouse() {
  open_menu_by_mouse
  click_menu_row "$1"
}

# choose KEY: an item of the settings menu by its access key.
choose() {
  open_menu
  press "$1"
  wait_until "$E2E_WAIT" eval '! other_windows >/dev/null' || fail "the menu stayed open after $1"
}

readonly MENU=Einstellungen MENU_ITEMS=("small Bitmap" "normal Bitmap" "large Bitmap" transparency)

# expect_check_marks MARKS: the settings menu, opened by Alt+E (so that what was chosen before has been
# handled) and closed again by Escape, holds its four items with a check mark beside item i exactly
# where MARKS (one digit per item, top down) has a 1, as the program tells the accessibility bus.
expect_check_marks() {
  local expected="" read="" i
  for i in "${!MENU_ITEMS[@]}"; do expected+="${MENU_ITEMS[i]}"$'\t'"${1:i:1}"$'\n'; done
  open_menu
  wait_until "$E2E_WAIT" eval 'read=$(accessible_menu "$MENU")' || fail "the program is not on the accessibility bus"
  press Escape
  wait_until "$E2E_WAIT" eval '! other_windows >/dev/null' || fail "Escape did not close the menu"
  [ "$read"$'\n' = "$expected" ] || fail "the menu holds"$'\n'"$read"$'\n'"not"$'\n'"$expected(small, normal, large, transparency)"
}

readonly IDLE_CAPTION='Framolux    0 FPS; Click to start, Press [Return] to exit'

wait_for_caption() {
  wait_until "$E2E_WAIT" eval "[ \"\$(caption_of $FRAMOLUX_WINDOW)\" = \"$1\" ]" ||
    fail "caption is \"$(caption_of "$FRAMOLUX_WINDOW")\", not \"$1\""
}

# The figure of a frame-rate caption; fails for any other caption.
caption_figure() {
  local caption
  caption=$(caption_of "$FRAMOLUX_WINDOW")
  # The definition's caption lasts until the first tick: no figure yet.
  [ "$caption" != Form1 ] || return 1
  [[ $caption =~ ^Framolux\ \ \ \ ([0-9]+)\ FPS\;\ Click\ to\ start,\ Press\ \[Return\]\ to\ exit$ ]] ||
    fail "caption \"$caption\" is no frame-rate text"
  echo "${BASH_REMATCH[1]}"
}

# wait_for_animation: the caption shows three different positive figures in turn. Sets FPS_MAX.
wait_for_animation() {
  local seen=" " figure
  FPS_MAX=0
  count_figure() {
    figure=$(caption_figure)
    ((figure > 0)) || return 1
    ((figure > FPS_MAX)) && FPS_MAX=$figure
    [[ $seen == *" $figure "* ]] || seen+="$figure "
    [ "$(wc -w <<<"$seen")" -ge 3 ]
  }
  wait_until "$E2E_WAIT" count_figure || fail "the figure did not keep changing above 0 (seen:$seen)"
}

# draw_frames N: waits until the program has drawn about N frames from now on, as the caption's figures
# (frames per second) add up over the time between two looks at it. Sets FRAMES_SEEN.
draw_frames() {
  FRAMES_SEEN=0
  local last_look
  last_look=$(date +%s%N)
  frames_reach() {
    local now figure
    figure=$(caption_figure)
    now=$(date +%s%N)
    FRAMES_SEEN=$((FRAMES_SEEN + figure * (now - last_look) / 1000000000))
    last_look=$now
    ((FRAMES_SEEN >= $1))
  }
  wait_until "$E2E_WAIT" frames_reach "$1" || fail "only about $FRAMES_SEEN of $1 frames drawn"
}

# client_area: CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H on the screen, and MENU_HEIGHT above it, as the
# window system places the client view's own X window inside the main window: never from a screenshot,
# so that a picture drawn off its place is seen.
client_area() {
  local view x y w h
  view=$(child_windows "$FRAMOLUX_WINDOW")
  [ "$(wc -w <<<"$view")" -eq 1 ] || fail "the main window holds $(wc -w <<<"$view") X windows, not the client view alone"
  read -r x y w h < <(window_inner "$FRAMOLUX_WINDOW")
  read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(window_inner "$view")
  MENU_HEIGHT=$((CLIENT_Y - y))
}

# Screenshots of a screen with fewer bits a colour than the pictures show each colour rounded: a test
# on such a screen sets how far each channel of two pixels may differ for them to count as equal, as
# compare's -fuzz ("4%").
E2E_TOLERANCE=0

# scene_match COMMAND ARG...: scripts/lib/scene_match.py reads pictures against the scene; it succeeds
# where the answer is yes. Where it cannot answer (a picture it cannot read) the test ends.
scene_match() {
  local status=0
  "$E2E_SCENE_MATCH" "$@" || status=$?
  [ "$status" -le 1 ] || fail "scene_match.py $1 could not answer (its reason is above)"
  return "$status"
}

# same_pixels A B: the two pictures are equal, pixel for pixel, within E2E_TOLERANCE.
same_pixels() {
  scene_match same "$1" "$2" --tolerance "$E2E_TOLERANCE"
}

# crop_client SHOT OUT: the client area of a screenshot.
crop_client() {
  convert "$1" -crop "${CLIENT_W}x${CLIENT_H}+$CLIENT_X+$CLIENT_Y" +repage "$2"
}

# crop_ground OUT: the ground as the client area shows it.
crop_ground() {
  convert "$E2E_GROUND" -crop "${CLIENT_W}x${CLIENT_H}+0+0" +repage "$1"
}

# ground_shown: the client area lies below a menu bar 10 to 60 pixels high, and a screenshot shows in it
# exactly the ground, within E2E_TOLERANCE. Sets MENU_HEIGHT and the client area.
ground_shown() {
  local shot="$E2E_SCRATCH/ground.ppm"
  client_area
  ((MENU_HEIGHT >= 10 && MENU_HEIGHT <= 60)) || return 1
  screenshot "$shot"
  scene_match ground "$shot" --client "$CLIENT_X,$CLIENT_Y,$CLIENT_W,$CLIENT_H" --ground "$E2E_GROUND" \
    --tolerance "$E2E_TOLERANCE"
}

# expect_ground_only: before any sprite shows, the window comes to show its menu bar and, below it,
# exactly the ground (a window just shown may not be drawn yet).
expect_ground_only() {
  wait_until "$E2E_WAIT" ground_shown ||
    fail "no menu bar above a client area of exactly $(basename "$E2E_GROUND" .ppm) (menu bar $MENU_HEIGHT high; last: $E2E_SCRATCH/ground.ppm)"
}

# colour_count PICTURE COLOUR: how many of the picture's pixels have exactly that colour.
colour_count() {
  scene_match count "$1" "$2"
}

# expect_frame SPRITE TRANSPARENT: a screenshot shows exactly the ground with that sprite composed over
# it at one place, and nothing else: no trail, no half-drawn sprite. A frame restores the strips its
# sprite uncovers one after the other before it draws the sprite at its new place, so the sprite's old
# place with one or both strips restored matches too (sprite_motion partial tells which parts those
# are). A screenshot that misses the sprite (beyond the window's edge, or while a menu closes) is taken
# again, for up to E2E_FRAME_WAIT seconds. Sets SPRITE_X, SPRITE_Y, SPRITE_W, SPRITE_H and E2E_CLIENT
# (the client area of the matching screenshot).
expect_frame() {
  local shot="$E2E_SCRATCH/frame.ppm" sprite="$E2E_SCRATCH/sprite.ppm" parts="$E2E_SCRATCH/partial"
  local place="$E2E_SCRATCH/place" drawn=() left top right bottom
  E2E_CLIENT="$E2E_SCRATCH/client.ppm"
  sprite_size "$1"
  convert "$E2E_PICTURES/$1" "$sprite"
  [ "$2" = opaque ] || drawn+=(--key "$KEY_COLOUR")
  "$E2E_SPRITE_MOTION" partial "$SPRITE_W" "$SPRITE_H" >"$parts" || fail "sprite_motion partial failed"
  while read -r left top right bottom; do
    drawn+=(--cut "$left,$top,$right,$bottom")
  done <"$parts"
  frame_shown() {
    client_area
    screenshot "$shot"
    scene_match frame "$shot" --client "$CLIENT_X,$CLIENT_Y,$CLIENT_W,$CLIENT_H" --ground "$E2E_GROUND" \
      --sprite "$sprite" "${drawn[@]}" --client-out "$E2E_CLIENT" --tolerance "$E2E_TOLERANCE" >"$place" &&
      read -r SPRITE_X SPRITE_Y <"$place"
  }
  wait_until "$E2E_FRAME_WAIT" frame_shown && return 0
  fail "no screenshot shows exactly $(basename "$E2E_GROUND" .ppm) with $1 ($2) over it (last: $shot)"
}

# watch_from_here: the moment of a change that sends the sprite back to the corner. From here on every
# caption is logged with the time it arrived, to bound how many frames can follow the change.
watch_from_here() {
  E2E_SINCE=$(date +%s%N)
  xprop -spy -id "$FRAMOLUX_WINDOW" WM_NAME 2>/dev/null \
    > >(while IFS= read -r line; do echo "$(date +%s%N) $line"; done >"$E2E_SCRATCH/captions.log") &
  E2E_SPY_PID=$!
}

# frames_since_watch: sets FRAMES_BOUND, an upper bound of the frames drawn since watch_from_here. A caption gives the rate
# of the tick that ends when it arrives; a tick whose figure equals the one before changes no caption,
# so each rate holds from the caption before it. A quarter more covers ticks whose rate differs.
frames_since_watch() {
  stop_pid "$E2E_SPY_PID"
  E2E_SPY_PID=""
  FRAMES_BOUND=$(awk -v since="$E2E_SINCE" -v now="$(date +%s%N)" '
    match($0, /[0-9]+ FPS/) {
      figure = substr($0, RSTART, RLENGTH - 4) + 0
      if (seen++ && $1 > since) frames += figure * ($1 - (last > since ? last : since)) / 1e9
      last = $1
      rate = figure
    }
    END { frames += rate * (now - (last > since ? last : since)) / 1e9; print int(frames * 1.25) + 50 }
  ' "$E2E_SCRATCH/captions.log")
}

# expect_from_corner: the sprite (SPRITE_X, SPRITE_Y, size SPRITE_W x SPRITE_H) lies where a sweep that
# began at the window's top-left corner at the last watch_from_here can be by now, at the window's
# outer size, as sprite_motion path follows the frame loop's own bounce.
expect_from_corner() {
  local ox oy outer_w outer_h path="$E2E_SCRATCH/path"
  read -r ox oy outer_w outer_h < <(window_outer "$FRAMOLUX_WINDOW")
  frames_since_watch
  "$E2E_SPRITE_MOTION" path "$outer_w" "$outer_h" "$SPRITE_W" "$SPRITE_H" "$FRAMES_BOUND" >"$path" ||
    fail "sprite_motion path $outer_w $outer_h $SPRITE_W $SPRITE_H $FRAMES_BOUND failed"
  grep -qxF "$SPRITE_X $SPRITE_Y" "$path" ||
    fail "sprite at $SPRITE_X,$SPRITE_Y lies on no path from the corner within $FRAMES_BOUND frames (outer ${outer_w}x$outer_h)"
}

# sprite_size PICTURE: sets SPRITE_W and SPRITE_H.
sprite_size() {
  read -r SPRITE_W SPRITE_H <<<"$(identify -format '%w %h' "$E2E_PICTURES/$1")"
}

# expect_message_box TEXT: a message box titled "framolux" shows TEXT and one OK button, as the program
# tells the accessibility bus, is drawn on the screen and has the focus; Return (its OK button) closes it.
expect_message_box() {
  local box x y w h shot="$E2E_SCRATCH/box.ppm" expected read=""
  expected=$(printf 'alert\tframolux\nlabel\t%s\nbutton\tOK' "$1")
  wait_until "$E2E_WAIT" eval 'box=$(framolux_dialog)' || fail "no message box titled framolux for \"$1\""
  box_reads() {
    read=$(accessible_outline | grep -E $'^(alert|label|button)\t')
    [ "$read" = "$expected" ]
  }
  wait_until "$E2E_WAIT" box_reads || fail "the message box holds"$'\n'"$read"$'\n'"not"$'\n'"$expected"
  # A box just shown may not be drawn yet; a drawn one shows its icon, text and button in many colours.
  read -r x y w h < <(window_inner "$box")
  drawn() {
    screenshot "$shot"
    scene_match colours "$shot" --area "$x,$y,$w,$h" >"$E2E_SCRATCH/box-colours"
    (($(<"$E2E_SCRATCH/box-colours") > 10))
  }
  wait_until "$E2E_WAIT" drawn || fail "the message box is not drawn (last: $shot)"
  focus "$box" || fail "the message box gets no focus"
  pass "message box \"framolux\": $1"
  press Return
  wait_until "$E2E_WAIT" eval '! framolux_dialog >/dev/null' || fail "Return did not close the message box"
}
