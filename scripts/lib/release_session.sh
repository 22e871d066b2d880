# The start that scripts/run and scripts/soak share: the release build of Framolux, run in an X server of
# its own until the script ends. Sourced from the project's root folder.
source scripts/lib/xsession.sh

# release_build: installs what is missing and builds the program into build/, the release build.
release_build() {
  scripts/setup
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target framolux
}

# release_session_begin: a session folder of its own (RELEASE_SESSION) with an X server and openbox in
# it; when the script exits, the program, the servers and the folder go.
release_session_begin() {
  RELEASE_SESSION=$(mktemp -d)
  trap release_session_end EXIT
  xsession_start "$RELEASE_SESSION/x" || exit 1
}

release_session_end() {
  xsession_stop
  rm -rf "$RELEASE_SESSION"
}

# release_program_start NAME FOLDER [OPTION...]: the release build's program started in FOLDER with the
# OPTIONs, its output in RELEASE_SESSION/framolux.log, its window in FRAMOLUX_WINDOW. Without a window
# within 60 s it prints what the program said and exits with the program's exit code, or with 1 while it
# still runs. NAME, the script's, starts the message.
release_program_start() {
  local program=$PWD/build/bin/framolux
  (cd "$2" && exec "$program" "${@:3}") >"$RELEASE_SESSION/framolux.log" 2>&1 &
  FRAMOLUX_PID=$!
  local started=$SECONDS
  framolux_wait_window 60 && return 0
  local state="has ended"
  framolux_running && state="still runs"
  echo "$1: no window appeared within $((SECONDS - started)) s, and the program $state; the windows shown:" >&2
  { xdotool search --onlyvisible --name '.' 2>/dev/null || true; } | while read -r window; do
    echo "  $window \"$(caption_of "$window")\"" >&2
  done
  echo "$1: the program says:" >&2
  cat "$RELEASE_SESSION/framolux.log" >&2
  framolux_wait_exit 10 || exit 1
  exit "$FRAMOLUX_EXIT"
}
