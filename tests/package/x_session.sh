# A private X server with a window manager, and the program started from a desktop entry in it; sourced.
# Needs fail and ok (installed_tree.sh). Every wait is bounded.

X_PID=""
WM_PID=""
PROGRAM_PID=""

# wait_until SECONDS COMMAND...: polls COMMAND every tenth of a second until it succeeds or time runs out.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# start_x_session SCRATCH: Xvfb on a display that it picks itself as free, and openbox on it.
start_x_session() {
  local scratch=$1
  mkdir -p "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  X_PID=$!
  wait_until 30 test -s "$scratch/display" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  DISPLAY=:$(head -n1 "$scratch/display")
  export DISPLAY
  openbox >"$scratch/openbox.log" 2>&1 &
  WM_PID=$!
  wait_until 30 window_manager_running || fail "openbox did not start: $(cat "$scratch/openbox.log")"
  ok "X server on $DISPLAY with openbox"
}

window_manager_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Ends what this session started, by pid; safe to call more than once.
stop_x_session() {
  local pid
  for pid in "$PROGRAM_PID" "$WM_PID" "$X_PID"; do
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null || true
    fi
  done
  PROGRAM_PID="" WM_PID="" X_PID=""
  return 0
}

# Sets WINDOW to the program's main window once its caption shows the frame rate; fails at once on a
# message box, which the program shows before its window when it cannot read a picture.
find_main_window() {
  local id name
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before its window showed"
  for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    [ "$name" = framolux ] && fail "the program reported a failure in a message box (were its pictures found?)"
    if [ "$name" = "Framolux    0 FPS; Click to start, Press [Return] to exit" ]; then
      WINDOW=$id
      return 0
    fi
  done
  return 1
}

window_is_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$WINDOW" ]
}

program_ended() {
  ! kill -0 "$PROGRAM_PID" 2>/dev/null
}

# run_from_desktop_entry ENTRY LOG: starts Exec= in Path= as a desktop would, checks the window and its icons,
# ends the program with Return and expects exit status 0.
run_from_desktop_entry() {
  local entry=$1 log=$2 folder program
  folder=$(desktop_value "$entry" Path)
  program=$(desktop_value "$entry" Exec)
  (cd "$folder" && exec "$program") >"$log" 2>&1 &
  PROGRAM_PID=$!
  WINDOW=""
  wait_until 60 find_main_window || fail "no window with the frame-rate caption within 60 s"
  ok "window $WINDOW shows the frame-rate caption"

  local icons
  icons=$(xprop -id "$WINDOW" _NET_WM_ICON)
  { grep -q 'Icon (16 x 16)' <<<"$icons" && grep -q 'Icon (32 x 32)' <<<"$icons"; } ||
    fail "the window does not carry the 16x16 and 32x32 icons: $(head -c 300 <<<"$icons")"
  ok "window icon in 16x16 and 32x32"

  xdotool windowactivate "$WINDOW" || fail "xdotool could not activate the window"
  wait_until 10 window_is_active || fail "the window did not become active"
  xdotool key Return
  wait_until 30 program_ended || fail "the program did not end within 30 s of Return"
  local status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=""
  [ "$status" -eq 0 ] || fail "exit status $status after Return: $(tail -n 20 "$log")"
  ok "Return ended the program with exit status 0"
}
