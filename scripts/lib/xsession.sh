# Shell helpers that run Framolux in an X server of its own (Xvfb with openbox) and drive it as a person
# would: find its window, read its caption and geometry, take screenshots, wait for it to end.
# Sourced by scripts/run and by the end-to-end tests; it changes no shell options of its caller.

# The screen every session gets; the tests' expected geometry depends on it.
XSESSION_SCREEN=1280x1024x24

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails once SECONDS have passed.
wait_until() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    (($(date +%s%N) < deadline)) || return 1
    sleep 0.05
  done
}

xsession_has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# xsession_start FOLDER: starts Xvfb on a display number it picks itself and openbox on it, exports
# DISPLAY, and keeps the servers' logs in FOLDER. Sets XSESSION_XVFB_PID and XSESSION_WM_PID.
xsession_start() {
  local folder=$1 display=""
  mkdir -p "$folder"
  : >"$folder/display"
  # -displayfd: Xvfb takes the first free display itself and writes its number once it accepts clients,
  # so parallel sessions never collide.
  Xvfb -displayfd 3 -screen 0 "$XSESSION_SCREEN" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  XSESSION_XVFB_PID=$!
  if ! wait_until 30 grep -q '^[0-9]' "$folder/display"; then
    echo "xsession: Xvfb did not start (see $folder/xvfb.log)" >&2
    return 1
  fi
  read -r display <"$folder/display"
  export DISPLAY=":$display"

  # The packaged configuration, whatever the user's own says: Alt+F4 closes, a double click on the
  # title bar toggles maximization.
  local config=()
  [ -f /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
  openbox --sm-disable "${config[@]}" >"$folder/openbox.log" 2>&1 &
  XSESSION_WM_PID=$!
  if ! wait_until 30 xsession_has_window_manager; then
    echo "xsession: openbox did not start (see $folder/openbox.log)" >&2
    return 1
  fi
  # Qt wants a private runtime folder and warns on the console without one.
  export XDG_RUNTIME_DIR="$folder/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# stop_pid PID: ends a process this shell started and reaps it; nothing if it has ended already.
stop_pid() {
  [ -n "${1:-}" ] || return 0
  if kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null || true
    wait_until 10 eval "! kill -0 $1 2>/dev/null" || kill -KILL "$1" 2>/dev/null || true
  fi
  wait "$1" 2>/dev/null || true
}

# xsession_stop: ends the window manager and the X server that xsession_start started.
xsession_stop() {
  stop_pid "${XSESSION_WM_PID:-}"
  stop_pid "${XSESSION_XVFB_PID:-}"
  XSESSION_WM_PID=""
  XSESSION_XVFB_PID=""
}

# framolux_start PROGRAM FOLDER [LOG [LAUNCHER...]]: runs PROGRAM with FOLDER as its current folder, where
# it finds its pictures, through LAUNCHER if one is given (a command that runs the program in its own
# process, valgrind for one); its output goes to LOG (FOLDER/framolux.log unless given). Sets FRAMOLUX_PID.
framolux_start() {
  (cd "$2" && exec "${@:4}" "$1") >"${3:-$2/framolux.log}" 2>&1 &
  FRAMOLUX_PID=$!
}

framolux_running() {
  kill -0 "$FRAMOLUX_PID" 2>/dev/null
}

# framolux_wait_exit SECONDS: waits for the program to end and sets FRAMOLUX_EXIT to its exit code;
# fails, leaving it running, if it has not ended in time.
framolux_wait_exit() {
  wait_until "$1" eval '! framolux_running' || return 1
  FRAMOLUX_EXIT=0
  wait "$FRAMOLUX_PID" || FRAMOLUX_EXIT=$?
  FRAMOLUX_PID=""
}

# The main window, by its caption: "Form1" at first, then the frame-rate text.
framolux_window() {
  xdotool search --onlyvisible --name '^(Form1|Framolux .*)$' 2>/dev/null | head -n 1
}

# framolux_wait_window SECONDS: waits for the main window and sets FRAMOLUX_WINDOW to its id; fails
# early if the program ends first.
framolux_wait_window() {
  wait_until "$1" eval 'FRAMOLUX_WINDOW=$(framolux_window); [ -n "$FRAMOLUX_WINDOW" ] || ! framolux_running' &&
    [ -n "$FRAMOLUX_WINDOW" ]
}

# The program's windows other than the main one: its menus and boxes.
other_windows() {
  xdotool search --onlyvisible --class '^framolux$' 2>/dev/null | grep -vx "$FRAMOLUX_WINDOW"
}

caption_of() {
  xdotool getwindowname "$1" 2>/dev/null
}

# window_inner WINDOW: "X Y WIDTH HEIGHT" of the window inside the window manager's frame.
window_inner() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
                           /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# window_outer WINDOW: "X Y WIDTH HEIGHT" of the window with the window manager's frame.
window_outer() {
  local x y w h left right top bottom
  read -r x y w h < <(window_inner "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))"
}

# click_window WINDOW X Y: a left click at (X, Y) inside the window.
click_window() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# press KEY...: keys typed on the keyboard, into whatever window has the focus.
press() {
  xdotool key --delay 30 "$@"
}

# focus WINDOW: gives the window the keyboard focus through the window manager.
focus() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  wait_until 10 eval "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" = $1 ]"
}

# screenshot FILE: the whole screen as the X server shows it.
screenshot() {
  import -silent -window root "$1"
}
