#!/usr/bin/env bash
# The X server stops and dies under the animation: while it is stopped the program waits without using a
# core and goes on once it runs again; once it is gone the program ends within a second with exit code 1
# and one line on stderr that says so, for either sprite and however the server was ended.
source "$(dirname "$0")/harness.sh"

readonly LOST_LINE='framolux: the connection to the X server was lost'
# A program that spins uses about as much CPU as the server is stopped; one that sleeps, a few ticks.
readonly STOP_SECONDS=1
readonly MOST_CPU_TICKS_WHILE_STOPPED=$(($(getconf CLK_TCK) / 4))

# cpu_ticks PID: the user and system time the process has used, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# One row per case: the sprite, and the signal that ends the server.
cases=(
  "normal KILL"
  "large KILL"
  "large TERM"
)

e2e_begin
xsession_stop
for row in "${cases[@]}"; do
  read -r sprite signal <<<"$row"
  name="$sprite sprite, server ended by SIG$signal"
  xsession_start "$E2E_SCRATCH/x-$sprite-$signal" || fail "$name: no X session"
  folder=$(picture_folder "run-$sprite-$signal")
  # The test build's leak checker lists, at the exit, the suppressions it used: no output of the program's.
  (cd "$folder" && LSAN_OPTIONS=print_suppressions=0 exec "$E2E_PROGRAM" --start --sprite "$sprite") >"$folder/report.txt" 2>"$folder/framolux.log" &
  FRAMOLUX_PID=$!
  E2E_RUN=$folder
  framolux_wait_window "$E2E_WAIT" || fail "$name: no main window appeared"
  wait_for_animation

  kill -STOP "$XSESSION_XVFB_PID"
  before=$(cpu_ticks "$FRAMOLUX_PID")
  sleep "$STOP_SECONDS"
  used=$(($(cpu_ticks "$FRAMOLUX_PID") - before))
  kill -CONT "$XSESSION_XVFB_PID"
  [ "$used" -le "$MOST_CPU_TICKS_WHILE_STOPPED" ] ||
    fail "$name: $used clock ticks of CPU in the ${STOP_SECONDS} s the X server was stopped"
  wait_for_animation
  pass "$name: the server stopped for ${STOP_SECONDS} s cost $used clock ticks of CPU, and the frames go on"

  started=$(date +%s%N)
  kill "-$signal" "$XSESSION_XVFB_PID"
  wait_until 1 eval '! framolux_running' || fail "$name: the program still runs a second after the server died"
  ended=$(date +%s%N)
  expect_exit 1
  [ "$(cat "$folder/framolux.log")" = "$LOST_LINE" ] ||
    fail "$name: stderr is not the one line \"$LOST_LINE\":"$'\n'"$(head -n 20 "$folder/framolux.log")"
  pass "$name: exit code 1 after $(((ended - started) / 1000000)) ms, with the one line"
  FRAMOLUX_PID=""
  xsession_stop
done
