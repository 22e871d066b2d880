#!/usr/bin/env bash
# The command line in a real X server: --help, --version and bad options end at once with their codes
# and no window; unattended runs draw exactly the frames asked for, report ticks equal to the captions
# and validate the window (ok, and a mismatch after another client drew over it); a run with a missing
# picture reports it and exits 1 without a box; no display is a message; the pictures' folder is found
# beside an installed program; the toolkit's own options still work; a lost X server is a reported failure.
source "$(dirname "$0")/harness.sh"
e2e_begin

expect_cli_exit() {
  [ "$CLI_EXIT" -eq "$1" ] || { cat "$CLI_FOLDER/out" "$CLI_FOLDER/err" >&2; fail "$2: exit code $CLI_EXIT, not $1"; }
}

# start_with_options FOLDER ARG...: runs the program there with those arguments, its output in
# FOLDER/framolux.log, and waits for its main window (FRAMOLUX_WINDOW).
start_with_options() {
  E2E_RUN=$1
  shift
  (cd "$E2E_RUN" && exec "$E2E_PROGRAM" "$@") >"$E2E_RUN/framolux.log" 2>&1 &
  FRAMOLUX_PID=$!
  framolux_wait_window "$E2E_WAIT" || fail "no main window appeared"
}

# --help, --version and bad command lines: at once, no window, nothing of the toolkit on the output.
CLI_FOLDER=$(picture_folder usage)
cli "$CLI_FOLDER" --help
expect_cli_exit 0 --help
grep -q '^Usage: framolux ' "$CLI_FOLDER/out" || fail "--help printed no usage"
grep -q -- '--validate' "$CLI_FOLDER/out" || fail "--help does not list --validate"
[ ! -s "$CLI_FOLDER/err" ] || fail "--help wrote on the error output"
cli "$CLI_FOLDER" --version
expect_cli_exit 0 --version
[ "$(cat "$CLI_FOLDER/out")" = "framolux 1.0.0" ] || fail "--version printed \"$(cat "$CLI_FOLDER/out")\""
while IFS='|' read -r arguments line; do
  read -r -a words <<<"$arguments"
  cli "$CLI_FOLDER" "${words[@]}"
  expect_cli_exit 2 "$arguments"
  # Nothing else on the error output: the toolkit never started.
  [ "$(cat "$CLI_FOLDER/err")" = "$line" ] || fail "$arguments said \"$(cat "$CLI_FOLDER/err")\""
  [ ! -s "$CLI_FOLDER/out" ] || fail "$arguments wrote on the standard output"
done <<'EOF'
--fast|framolux: unknown option '--fast'; try 'framolux --help'
--start --frames|framolux: option '--frames' needs a value (N); try 'framolux --help'
--sprite huge --start|framolux: bad value 'huge' for --sprite: small, normal or large; try 'framolux --help'
--report xml|framolux: bad value 'xml' for --report: text, json or csv; try 'framolux --help'
now|framolux: unexpected argument 'now'; try 'framolux --help'
EOF
pass "--help, --version and bad options: exit codes 0 and 2, one line naming the offender, no window"

# --frames: exactly that many frames, for a size and key chosen as the menu would.
CLI_FOLDER=$(picture_folder frames)
cli "$CLI_FOLDER" --start --frames 3000 --report json
expect_cli_exit 0 "--start --frames 3000"
[ "$(json_field "$CLI_FOLDER/out" frames)" = 3000 ] || fail "frames $(json_field "$CLI_FOLDER/out" frames), not 3000"
[ "$(json_field "$CLI_FOLDER/out" presentation)" = "shared memory" ] || fail "presentation not through shared memory"
[[ $(json_field "$CLI_FOLDER/out" window_system) == X11\ * ]] || fail "window system not X11"
[ "$(json_field "$CLI_FOLDER/out" screen_width)x$(json_field "$CLI_FOLDER/out" screen_height)" = 1280x1024 ] ||
  fail "screen size not 1280x1024"
cli "$CLI_FOLDER" --sprite large --opaque --frames 700 --report csv --report-file run.csv
expect_cli_exit 0 "--sprite large --opaque --frames 700"
summary=$(grep '^summary,' "$CLI_FOLDER/run.csv")
ticks=$(grep -c '^tick,' "$CLI_FOLDER/run.csv" || true)
python3 - "$CLI_FOLDER/run.csv" "$ticks" <<'PY' || fail "the CSV summary does not hold 700 frames of the large opaque sprite: $summary"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
summary = rows[-1]
assert summary["record"] == "summary" and len(rows) == int(sys.argv[2]) + 1
# The statistics leave out the ticks before the start (0 FPS) and the one that spans it.
figures = [int(row["tick_fps"]) for row in rows[:-1]]
leading = next((i for i, figure in enumerate(figures) if figure != 0), len(figures) - 1) + 1
measured = str(max(len(figures) - leading, 0))
assert (summary["frames"], summary["sprite"], summary["keyed"], summary["tick_count"]) == ("700", "large", "false", measured)
PY
pass "--frames: 3000 frames of the normal sprite, 700 of the large one opaque, in JSON and CSV"

# The ticks' figures are the captions': every caption seen while the run goes is a tick, in order.
CLI_FOLDER=$(picture_folder ticks)
start_with_options "$CLI_FOLDER" --start --seconds 3 --report json --report-file ticks.json
xprop -spy -id "$FRAMOLUX_WINDOW" WM_NAME >"$CLI_FOLDER/captions" 2>/dev/null &
E2E_SPY_PID=$!
expect_exit 0
stop_pid "$E2E_SPY_PID"
E2E_SPY_PID=""
python3 - "$CLI_FOLDER/ticks.json" "$CLI_FOLDER/captions" <<'PY' || fail "the ticks differ from the captions"
import json, re, sys
ticks = json.load(open(sys.argv[1]))["ticks"]
seen = [int(m.group(1)) for m in re.finditer(r'"Framolux    (\d+) FPS', open(sys.argv[2]).read())]
# The spy reads the caption each time it is told of a change: one that reads late sees the next caption
# and then, told of that change too, sees it again. A caption seen twice in a row is one tick (two equal
# ticks in a row are one change, as the window keeps a caption set to what it holds).
seen = [figure for i, figure in enumerate(seen) if i == 0 or figure != seen[i - 1]]
# Captions the spy read late are missing, the rest are the ticks in their order.
assert len(ticks) >= 20 and len(seen) >= 10, (len(ticks), len(seen))
remaining = iter(ticks)
assert all(any(tick == figure for tick in remaining) for figure in seen), (ticks, seen)
PY
pass "--seconds 3: $(json_field "$CLI_FOLDER/ticks.json" tick_count) ticks, each as the caption showed it"

# --validate: the window read back equals the backdrop with the sprite at its last place.
CLI_FOLDER=$(picture_folder validate)
for setting in "--start" "--sprite small --opaque"; do
  read -r -a words <<<"$setting"
  cli "$CLI_FOLDER" "${words[@]}" --frames 1500 --validate
  expect_cli_exit 0 "$setting --validate"
  grep -qx 'validation: ok' "$CLI_FOLDER/out" || fail "$setting --validate: $(grep validation "$CLI_FOLDER/out")"
done
pass "--validate: ok for the normal keyed and the small opaque sprite"

# Another client draws over the client area while the animation runs; Return ends the run.
CLI_FOLDER=$(picture_folder disturbed)
start_with_options "$CLI_FOLDER" --start --validate
wait_until "$E2E_WAIT" eval '[[ $(caption_of "$FRAMOLUX_WINDOW") == Framolux* ]]' || fail "no frame-rate caption"
wait_for_animation
client_window=$(xwininfo -children -id "$FRAMOLUX_WINDOW" | awk '/ child(ren)?:$/ {found = 1; next} found && $1 ~ /^0x/ {print $1; exit}')
[ -n "$client_window" ] || fail "the client area has no X window of its own"
convert -size 200x100 xc:red "$E2E_SCRATCH/red.png"
# Sets the window's background to the picture and clears the window with it; no expose tells the program.
display -window "$client_window" "$E2E_SCRATCH/red.png" >/dev/null 2>&1 || true
focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
press Return
expect_exit 3
line=$(grep '^validation: ' "$CLI_FOLDER/framolux.log")
[[ $line =~ ^validation:\ ([0-9]+)\ differing\ pixels,\ the\ first\ at\ [0-9]+,[0-9]+:\ \#ff0000,\ expected\ \#[0-9a-f]{6}$ ]] ||
  fail "after drawing over the window: \"$line\""
((BASH_REMATCH[1] > 10000)) || fail "only ${BASH_REMATCH[1]} pixels differ after drawing over the window"
pass "--validate after another client drew over the window: exit code 3, $line"

# A picture that cannot be read ends an unattended run with its report, not a message box.
CLI_FOLDER=$(picture_folder failure)
rm "$CLI_FOLDER/blu.bmp"
cli "$CLI_FOLDER" --start --frames 100 --report json
expect_cli_exit 1 "a run without blu.bmp"
[ "$(json_field "$CLI_FOLDER/out" failure)" = "Cannot open file blu.bmp." ] ||
  fail "the report's failure is \"$(json_field "$CLI_FOLDER/out" failure)\""
grep -qx 'framolux: Cannot open file blu.bmp.' "$CLI_FOLDER/err" || fail "the failure was not said on the error output"
pass "a missing blu.bmp in an unattended run: reported in JSON, exit code 1, no box"

# No display: a line and exit code 1 instead of the toolkit's abort, also in the chosen format.
CLI_FOLDER=$(picture_folder no-display)
(unset DISPLAY WAYLAND_DISPLAY; cli "$CLI_FOLDER"; echo "$CLI_EXIT" >"$CLI_FOLDER/code")
CLI_EXIT=$(cat "$CLI_FOLDER/code")
expect_cli_exit 1 "no DISPLAY"
[ "$(cat "$CLI_FOLDER/err")" = "framolux: cannot open display: DISPLAY is not set" ] ||
  fail "without DISPLAY: \"$(cat "$CLI_FOLDER/err")\""
(export DISPLAY=:4093; unset WAYLAND_DISPLAY; cli "$CLI_FOLDER" --report json; echo "$CLI_EXIT" >"$CLI_FOLDER/code")
CLI_EXIT=$(cat "$CLI_FOLDER/code")
expect_cli_exit 1 "DISPLAY of no server"
[ "$(json_field "$CLI_FOLDER/out" failure)" = "cannot open display: no X server answers at :4093" ] ||
  fail "with DISPLAY=:4093 the report says \"$(json_field "$CLI_FOLDER/out" failure)\""
pass "no display: exit code 1 with the reason, in the report too"

# An installed program (PREFIX/bin beside PREFIX/share/framolux) started in a folder without pictures
# uses the installed ones; a folder with one of them keeps today's behaviour; --pictures always wins.
prefix="$E2E_SCRATCH/prefix"
mkdir -p "$prefix/bin" "$prefix/share"
cp "$E2E_PROGRAM" "$prefix/bin/framolux"
mv "$(picture_folder installed)" "$prefix/share/framolux"
E2E_PROGRAM_BUILT=$E2E_PROGRAM
E2E_PROGRAM="$prefix/bin/framolux"
CLI_FOLDER="$E2E_SCRATCH/home"
mkdir -p "$CLI_FOLDER"
cli "$CLI_FOLDER" --start --frames 200 --validate
expect_cli_exit 0 "the installed program in a folder without pictures"
grep -qx 'validation: ok' "$CLI_FOLDER/out" || fail "the installed pictures were not shown"
cp "$E2E_PICTURES/figlo3.bmp" "$CLI_FOLDER"
cli "$CLI_FOLDER" --start --frames 200 --report json
expect_cli_exit 1 "a folder with figlo3.bmp alone"
[ "$(json_field "$CLI_FOLDER/out" failure)" = "Cannot open file figlo2.bmp." ] ||
  fail "a folder with one picture did not keep its own: $(json_field "$CLI_FOLDER/out" failure)"
cli "$CLI_FOLDER" --pictures "$prefix/share/framolux" --start --frames 200 --validate
expect_cli_exit 0 "--pictures over a folder with a picture"
E2E_PROGRAM=$E2E_PROGRAM_BUILT
pass "installed pictures: used from an empty folder, not from one with a picture; --pictures wins"

# The toolkit's own options reach it.
CLI_FOLDER=$(picture_folder toolkit)
cli "$CLI_FOLDER" -platform offscreen --start --frames 50 --report json
expect_cli_exit 0 "-platform offscreen"
[ "$(json_field "$CLI_FOLDER/out" window_system)" = offscreen ] || fail "-platform offscreen did not reach the toolkit"
display=$DISPLAY
(unset DISPLAY; cli "$CLI_FOLDER" -display "$display" --start --frames 50 --report json; echo "$CLI_EXIT" >"$CLI_FOLDER/code")
CLI_EXIT=$(cat "$CLI_FOLDER/code")
expect_cli_exit 0 "-display without DISPLAY"
pass "-platform and -display reach the toolkit"

# The X server goes away during an unattended run: the toolkit ends the program, and the report says so.
# Last, since it ends this test's X session.
CLI_FOLDER=$(picture_folder connection-lost)
start_with_options "$CLI_FOLDER" --start --report json --report-file lost.json
wait_until "$E2E_WAIT" eval '[[ $(caption_of "$FRAMOLUX_WINDOW") == Framolux* ]]' || fail "no frame-rate caption"
stop_pid "$XSESSION_XVFB_PID"
expect_exit 1
[ "$(json_field "$CLI_FOLDER/lost.json" failure)" = "the toolkit ended the program: the connection to the display was lost" ] ||
  fail "after the X server went away the report says \"$(json_field "$CLI_FOLDER/lost.json" failure)\""
pass "the X server gone during a run: exit code 1, the failure in the report"
