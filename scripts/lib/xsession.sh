# Shell helpers that run Framolux in an X server of its own (Xvfb with openbox) and drive it as a person
# would: find its window, read its caption and geometry, take screenshots, read its widgets from the
# accessibility bus, wait for it to end.
# Sourced by the scripts and by the tests that start an X server; it changes no shell options of its caller.

# The screen every session gets; the tests' expected geometry depends on it.
XSESSION_SCREEN=1280x1024x24
XSESSION_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails once SECONDS have passed.
wait_until() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    (($(date +%s%N) < deadline)) || return 1
    sleep 0.05
  done
}

# xsession_start_failed WHAT: says that the start failed at WHAT, and what became of the X server.
xsession_start_failed() {
  local server="Xvfb still runs" status=0
  if ! own_child "$XSESSION_XVFB_PID"; then
    wait "$XSESSION_XVFB_PID" || status=$?
    server="Xvfb has ended with exit status $status"
  fi
  echo "xsession: $1; $server, and display $DISPLAY $(xsession_accepts_clients && echo takes || echo "takes no")" \
    "clients (see $XSESSION_FOLDER/xvfb.log)" >&2
  # The folder may go with the caller's exit: the logs' last lines go with the message.
  local log
  for log in "$XSESSION_FOLDER/xvfb.log" "$XSESSION_FOLDER/openbox.log"; do
    [ -s "$log" ] || continue
    echo "xsession: the end of ${log##*/}:" >&2
    tail -n 20 "$log" >&2
  done
}

xsession_accepts_clients() {
  xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

# xsession_start_window_manager FOLDER SECONDS: starts openbox (XSESSION_WM_PID) and waits until it frames
# a probe window; fails, saying why, where it does not within SECONDS.
xsession_start_window_manager() {
  # The packaged configuration, whatever the user's own says: Alt+F4 closes, a double click on the
  # title bar toggles maximization.
  local config=()
  [ -f /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
  openbox --sm-disable "${config[@]}" >>"$1/openbox.log" 2>&1 &
  XSESSION_WM_PID=$!
  if ! wait_until 30 xsession_has_window_manager; then
    xsession_start_failed "openbox did not start (see $1/openbox.log)"
    return 1
  fi
  xmessage -title xsession-probe -timeout 60 ready >/dev/null 2>&1 &
  local probe=$! managed=no second
  # A map request that reaches openbox while it is still starting can be lost: the probe then stays
  # unmapped while openbox waits idle, and maps at once when asked again (seen in 4 of 150 starts). So
  # it is asked again every second.
  for second in $(seq "$2"); do
    wait_until 1 xsession_probe_managed && { managed=yes; break; }
    xsession_map_probe
  done
  stop_pid "$probe"
  [ "$managed" = yes ] && return 0
  xsession_start_failed "openbox managed no window in $2 s (see $1/openbox.log)"
  return 1
}

# The probe window has the frame extents that openbox gives the windows it manages.
xsession_probe_managed() {
  local window
  window=$(xdotool search --name '^xsession-probe$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

xsession_map_probe() {
  local window
  window=$(xdotool search --name '^xsession-probe$' 2>/dev/null | head -n 1)
  [ -z "$window" ] || xdotool windowmap "$window" 2>/dev/null || true
}

xsession_has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# xsession_start FOLDER: starts Xvfb on a display number it picks itself and openbox on it, exports
# DISPLAY, HOME and XDG_RUNTIME_DIR (both in FOLDER), and keeps the servers' logs in FOLDER. Sets
# XSESSION_FOLDER, XSESSION_XVFB_PID and XSESSION_WM_PID.
xsession_start() {
  local folder=$1 display=""
  mkdir -p "$folder"
  XSESSION_FOLDER=$(realpath "$folder")
  : >"$folder/display"
  # -displayfd: Xvfb takes the first free display itself and writes its number once it accepts clients,
  # so parallel sessions never collide. -noreset: by default the server resets whenever its last client
  # leaves, and turns away a client that connects meanwhile; openbox, coming just after a look at the
  # new server, was turned away in 23 of 900 starts of six sessions at once (none with -noreset).
  Xvfb -displayfd 3 -screen 0 "$XSESSION_SCREEN" -nolisten tcp -noreset 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  XSESSION_XVFB_PID=$!
  if ! wait_until 30 grep -q '^[0-9]' "$folder/display"; then
    echo "xsession: Xvfb did not start (see $folder/xvfb.log)" >&2
    return 1
  fi
  read -r display <"$folder/display"
  export DISPLAY=":$display"
  if ! wait_until 30 xsession_accepts_clients; then
    xsession_start_failed "Xvfb named display $DISPLAY, which takes no client"
    return 1
  fi

  # openbox names itself before it manages windows, and a window mapped meanwhile may stay unmanaged (on
  # a new machine, whose first start is slow, every time): so the session waits for a window of its own
  # to be framed, and gives openbox one more start where the first one frames none in 10 s.
  if ! xsession_start_window_manager "$folder" 10; then
    stop_pid "$XSESSION_WM_PID"
    echo "xsession: starting openbox again" >&2
    xsession_start_window_manager "$folder" 30 || return 1
  fi
  # Qt wants a private runtime folder and warns on the console without one; a home of the session's own
  # keeps the user's settings of the toolkit and of the accessibility services out, and unchanged.
  export XDG_RUNTIME_DIR="$XSESSION_FOLDER/runtime" HOME="$XSESSION_FOLDER/home"
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
}

xsession_has_accessibility_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}

# xsession_start_accessibility: in the session that xsession_start made, a private D-Bus session bus
# and on it the accessibility bus (AT-SPI); programs started from here on show their widgets there, for
# accessible_outline. Sets XSESSION_BUS_PID and XSESSION_ATSPI_PID.
xsession_start_accessibility() {
  local folder=$XSESSION_FOLDER
  : >"$folder/bus-address"
  dbus-daemon --config-file="$XSESSION_LIB/session-bus.conf" --nofork --address="unix:path=$folder/bus" \
    --print-address=3 3>"$folder/bus-address" >"$folder/dbus.log" 2>&1 &
  XSESSION_BUS_PID=$!
  if ! wait_until 30 grep -q . "$folder/bus-address"; then
    echo "xsession: the D-Bus session bus did not start (see $folder/dbus.log)" >&2
    return 1
  fi
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$folder/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
  # The launcher starts the accessibility bus's own daemon, which starts the registry when asked; both
  # end with it.
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$folder/at-spi.log" 2>&1 &
  XSESSION_ATSPI_PID=$!
  if ! wait_until 30 xsession_has_accessibility_bus; then
    echo "xsession: the accessibility bus did not start (see $folder/at-spi.log)" >&2
    return 1
  fi
  # Qt joins the bus only when a screen reader asks for it, or when told to always.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# own_child PID: PID is a process that the script's shell started and that has not been reaped. Once
# reaped, a number can soon name another's process (they wrap around within minutes on a busy machine),
# which a signal must never reach. $$, not BASHPID: the question is also asked inside $(...).
own_child() {
  [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]
}

# stop_pid PID: ends a process this shell started and reaps it; nothing if it has ended already.
stop_pid() {
  [ -n "${1:-}" ] || return 0
  if own_child "$1"; then
    kill "$1" 2>/dev/null || true
    wait_until 10 eval "! own_child $1" || kill -KILL "$1" 2>/dev/null || true
  fi
  wait "$1" 2>/dev/null || true
}

# xsession_stop: ends the program if it still runs, then the buses, the window manager and the X server
# that xsession_start and xsession_start_accessibility started.
xsession_stop() {
  stop_pid "${FRAMOLUX_PID:-}"
  stop_pid "${XSESSION_ATSPI_PID:-}"
  stop_pid "${XSESSION_BUS_PID:-}"
  stop_pid "${XSESSION_WM_PID:-}"
  stop_pid "${XSESSION_XVFB_PID:-}"
  FRAMOLUX_PID="" XSESSION_ATSPI_PID="" XSESSION_BUS_PID="" XSESSION_WM_PID="" XSESSION_XVFB_PID=""
}

# framolux_start PROGRAM FOLDER [LOG [LAUNCHER...]]: runs PROGRAM with FOLDER as its current folder, where
# it finds its pictures, through LAUNCHER if one is given (a command that runs the program in its own
# process, valgrind for one); its output goes to LOG (FOLDER/framolux.log unless given). Sets FRAMOLUX_PID.
framolux_start() {
  (cd "$2" && exec "${@:4}" "$1") >"${3:-$2/framolux.log}" 2>&1 &
  FRAMOLUX_PID=$!
}

framolux_running() {
  own_child "$FRAMOLUX_PID"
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

# framolux_dialog: a visible dialog window of the program titled "framolux", as a message box is.
framolux_dialog() {
  local window
  for window in $(xdotool search --onlyvisible --name '^framolux$' 2>/dev/null); do
    [ "$(caption_of "$window")" = framolux ] || continue
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$window" && return 0
  done
  return 1
}

# accessible_outline: the program's windows, menus with their check marks and message boxes as it shows
# them on the accessibility bus, one line each (scripts/lib/a11y_read.py tells the form); fails while
# the program is not on the bus.
accessible_outline() {
  timeout 20 "$XSESSION_LIB/a11y_read.py" "$FRAMOLUX_PID"
}

# accessible_menu MENU: the items of the menu bar's entry MENU, top down, one a line: the item's name, a
# tab, and 1 where it is checked, 0 where not. Fails while the program is not on the bus.
accessible_menu() {
  local outline
  outline=$(accessible_outline) || return 1
  awk -F '\t' -v menu="$1" '$1 == "menu" {inside = $2 == menu}
                             inside && $1 == "item" {print $2 "\t" ($3 == "checked")}' <<<"$outline"
}

caption_of() {
  xdotool getwindowname "$1" 2>/dev/null
}

# window_inner WINDOW: "X Y WIDTH HEIGHT" of the window inside the window manager's frame.
window_inner() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
                           /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# child_windows WINDOW: the X windows inside WINDOW, one id a line.
child_windows() {
  xwininfo -children -id "$1" | awk '$1 ~ /^0x[0-9a-f]+$/ {print $1}'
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
