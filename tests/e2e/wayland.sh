#!/usr/bin/env bash
# Wayland sessions under a headless weston: natively on Wayland an unattended run of 3 seconds animates
# and exits with 0; with XWayland beside it the program prefers X11 and its shared-memory presentation,
# while the user's choice of Wayland (QT_QPA_PLATFORM or -platform) still wins. A compositor that has
# died, or none where one is wanted, is one line and exit code 1, with the reason in the report too.
source "$(dirname "$0")/harness.sh"

wayland_end() {
  local status=$?
  stop_pid "${WESTON_PID:-}"
  (exit "$status")
  e2e_end
}

rm -rf "$E2E_SCRATCH"
mkdir -p "$E2E_SCRATCH"
trap wayland_end EXIT
command -v weston >/dev/null || fail "weston is not installed (scripts/setup installs it)"
export XDG_RUNTIME_DIR="$E2E_SCRATCH/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The toolkit's Wayland client leaves allocations of the graphics driver to the process's end; their
# suppression (tests/support) names the driver, which only full stacks show once it is unloaded.
export ASAN_OPTIONS=fast_unwind_on_malloc=0

# weston_start SESSION: a headless weston of the screen's size, with XWayland for the session "xwayland";
# sets WESTON_SOCKET and, with XWayland, WESTON_X_DISPLAY.
weston_start() {
  local log="$E2E_SCRATCH/weston-$1.log" options=()
  [ "$1" = xwayland ] && options=(--xwayland)
  WESTON_SOCKET="wayland-framolux-$1-$$"
  weston --backend=headless-backend.so --width=1280 --height=1024 --idle-time=0 --socket="$WESTON_SOCKET" \
    "${options[@]}" </dev/null >"$log" 2>&1 &
  WESTON_PID=$!
  wait_until 30 test -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" || fail "weston did not start (see $log)"
  WESTON_X_DISPLAY=""
  if [ "$1" = xwayland ]; then
    wait_until 30 grep -q 'xserver listening on display' "$log" || fail "weston started no XWayland (see $log)"
    WESTON_X_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log")
  fi
}

# session|displays named|the user's choice|arguments|window system|presentation
session=""
while IFS='|' read -r wanted displays choice arguments system presentation; do
  if [ "$wanted" != "$session" ]; then
    stop_pid "${WESTON_PID:-}"
    session=$wanted
    weston_start "$session"
  fi
  folder=$(picture_folder "$session-${displays// /-}-${choice//[^a-z]/}-${arguments//[^a-z]/}")
  environment=(WAYLAND_DISPLAY="$WESTON_SOCKET")
  [ "$displays" = "wayland x11" ] && environment+=(DISPLAY="$WESTON_X_DISPLAY")
  [ -z "$choice" ] || environment+=("$choice")
  read -r -a words <<<"$arguments"
  code=0
  (cd "$folder" && exec env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${environment[@]}" \
    timeout 120 "$E2E_PROGRAM" "${words[@]}") </dev/null >"$folder/out" 2>"$folder/err" || code=$?
  case_name="$session, ${displays// / and } named${choice:+, $choice}: $arguments"
  [ "$code" -eq 0 ] || { tail -n 20 "$folder/err" >&2; fail "$case_name: exit code $code"; }
  read -r frames got_system got_presentation < <(python3 -c '
import json, sys
report = json.load(open(sys.argv[1]))
print(report["frames"], report["window_system"].split()[0], report["presentation"].replace(" ", "-"))' "$folder/out")
  ((frames > 0)) || fail "$case_name: no frame drawn"
  [ "$got_system" = "$system" ] || fail "$case_name: ran on $got_system, not $system"
  [ "$got_presentation" = "$presentation" ] || fail "$case_name: presented through $got_presentation, not $presentation"
  pass "$case_name: $frames frames on $got_system through $got_presentation, exit code 0"
done <<'EOF'
wayland|wayland||--start --seconds 3 --report json|Wayland|toolkit
xwayland|wayland x11||--start --seconds 3 --report json|X11|shared-memory
xwayland|wayland x11|QT_QPA_PLATFORM=wayland|--start --seconds 3 --report json|Wayland|toolkit
xwayland|wayland x11||-platform wayland --start --seconds 3 --report json|Wayland|toolkit
EOF

# weston killed leaves its socket behind: WAYLAND_DISPLAY then names a compositor that has gone.
stop_pid "${WESTON_PID:-}"
weston_start wayland
kill -KILL "$WESTON_PID"
# (the shell would say that its job was killed)
{ wait "$WESTON_PID"; } 2>/dev/null || true
WESTON_PID=""
[ -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" ] || fail "killed weston left no socket behind"
# what WAYLAND_DISPLAY names|the user's choice|the reason
while IFS='|' read -r named choice reason; do
  reason=${reason//RUNTIME/$XDG_RUNTIME_DIR}
  reason=${reason//SOCKET/$WESTON_SOCKET}
  folder=$(picture_folder "gone-$named-${choice//[^a-z]/}")
  environment=()
  [ "$named" = none ] || environment+=(WAYLAND_DISPLAY="$WESTON_SOCKET")
  [ -z "$choice" ] || environment+=("$choice")
  case_name="WAYLAND_DISPLAY ${named/none/unset}${choice:+, $choice}, no DISPLAY"
  code=0
  (cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${environment[@]}" \
    timeout 120 "$E2E_PROGRAM" --start --seconds 1 --report json --report-file report.json) </dev/null \
    >"$folder/out" 2>"$folder/err" || code=$?
  [ "$code" -eq 1 ] || { tail -n 20 "$folder/err" >&2; fail "$case_name: exit code $code, not 1"; }
  [ "$(cat "$folder/err")" = "framolux: cannot open display: $reason" ] ||
    fail "$case_name: stderr is \"$(head -c 2000 "$folder/err")\""
  [ "$(json_field "$folder/report.json" failure)" = "cannot open display: $reason" ] ||
    fail "$case_name: the report's failure is \"$(json_field "$folder/report.json" failure)\""
  pass "$case_name: exit code 1, \"$reason\" said and reported"
done <<'EOF'
stale||no Wayland compositor answers at RUNTIME/SOCKET; DISPLAY is not set
none|QT_QPA_PLATFORM=wayland|no Wayland compositor answers at RUNTIME/wayland-0
stale|QT_QPA_PLATFORM=wayland-egl|no Wayland compositor answers at RUNTIME/SOCKET
EOF
