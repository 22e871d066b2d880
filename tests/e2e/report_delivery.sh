#!/usr/bin/env bash
# An unattended run's results in a real X server, as careless scripts and impatient users treat them:
# standard descriptors closed at start, a full disk or device, a FIFO whose reader leaves or comes late,
# two runs into one file, SIGINT, SIGTERM and SIGHUP at any moment (also while the X server is stopped),
# outside text on the error output and in JSON, and the processor times' unit.
source "$(dirname "$0")/harness.sh"
e2e_begin

# start_run FOLDER ARG...: the program in FOLDER with those arguments, in the background, its output in
# FOLDER/out and FOLDER/err (FRAMOLUX_PID, E2E_RUN).
start_run() {
  E2E_RUN=$1
  shift
  (cd "$E2E_RUN" && exec "$E2E_PROGRAM" "$@") >"$E2E_RUN/out" 2>"$E2E_RUN/err" &
  FRAMOLUX_PID=$!
}

# expect_end CODE: the background run ends by itself with CODE.
expect_end() {
  framolux_wait_exit "$E2E_WAIT" || fail "the program did not end"
  [ "$FRAMOLUX_EXIT" -eq "$1" ] || { cat "$E2E_RUN/err" >&2; fail "exit code $FRAMOLUX_EXIT, not $1"; }
}

# strict_json FILE [PYTHON CONDITION...]: FILE is one JSON object in strict UTF-8, and each condition on
# it (the object is r) holds.
strict_json() {
  python3 - "$@" <<'PY'
import json, sys
with open(sys.argv[1], "rb") as f:
    r = json.loads(f.read().decode("utf-8", errors="strict"))
for condition in sys.argv[2:]:
    assert eval(condition), (condition, {k: v for k, v in r.items() if k != "ticks"})
PY
}

# cli_redirected FOLDER REDIRECTION ARG...: as cli, with the program's standard descriptors as
# REDIRECTION leaves them ('>&-', '2>&-', '<&-', '>/dev/full'), which takes the place of cli's own.
cli_redirected() {
  local folder=$1 redirection=$2
  shift 2
  CLI_EXIT=0
  case $redirection in
    '>&-') (cd "$folder" && exec timeout 120 "$E2E_PROGRAM" "$@" >&- 2>"$folder/err") || CLI_EXIT=$? ;;
    '2>&-') (cd "$folder" && exec timeout 120 "$E2E_PROGRAM" "$@" >"$folder/out" 2>&-) || CLI_EXIT=$? ;;
    '<&-') (cd "$folder" && exec timeout 120 "$E2E_PROGRAM" "$@" <&- >"$folder/out" 2>"$folder/err") || CLI_EXIT=$? ;;
    '>/dev/full') (cd "$folder" && exec timeout 120 "$E2E_PROGRAM" "$@" >/dev/full 2>"$folder/err") || CLI_EXIT=$? ;;
  esac
  [ "$CLI_EXIT" -ne 124 ] || fail "framolux $* ($redirection) did not end by itself"
}

# caught SIGNAL-NUMBER: the program has its handler for that signal in place.
caught() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$FRAMOLUX_PID/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((16#$mask >> ($1 - 1)) & 1))
}

folder=$(picture_folder descriptors)
# Closed at start: the X connection would take descriptor 1, and the report would go into its stream.
cli_redirected "$folder" '>&-' --start --frames 100 --report json
expect_cli_exit() { [ "$CLI_EXIT" -eq "$1" ] || { cat "$folder/err" >&2; fail "$2: exit code $CLI_EXIT, not $1"; }; }
expect_cli_exit 1 "a report to a closed standard output"
[ "$(cat "$folder/err")" = "framolux: cannot write the report to the standard output: Bad file descriptor" ] ||
  fail "with the standard output closed: \"$(cat "$folder/err")\""
# A closed standard error and a failure: the error line must not land in the report file.
rm "$folder/blu.bmp"
cli_redirected "$folder" '2>&-' --start --frames 100 --report json --report-file closed-err.json
expect_cli_exit 1 "a missing picture with the standard error closed"
strict_json "$folder/closed-err.json" 'r["failure"] == "Cannot open file blu.bmp."' ||
  fail "with the standard error closed, the report is not the failure's: $(head -c 300 "$folder/closed-err.json")"
cp "$E2E_PICTURES/blu.bmp" "$folder"
cli_redirected "$folder" '<&-' --start --frames 100 --report json
expect_cli_exit 0 "the standard input closed"
strict_json "$folder/out" 'r["frames"] == 100' || fail "with the standard input closed: $(head -c 300 "$folder/out")"
pass "descriptors 0-2 closed at start: a closed standard output is a write failure, exit 1; no hang, no mixed report"

folder=$(picture_folder write-errors)
cli "$folder" --start --frames 100 --report json --report-file /dev/full
expect_cli_exit 1 "--report-file /dev/full"
[ "$(cat "$folder/err")" = "framolux: cannot write the report to /dev/full: No space left on device" ] ||
  fail "--report-file /dev/full said \"$(cat "$folder/err")\""
cli_redirected "$folder" '>/dev/full' --start --frames 100 --report json
expect_cli_exit 1 "the standard output on /dev/full"
[ "$(cat "$folder/err")" = "framolux: cannot write the report to the standard output: No space left on device" ] ||
  fail "the standard output on /dev/full said \"$(cat "$folder/err")\""
"$E2E_PROGRAM" --help >/dev/full 2>"$folder/err" && fail "--help to /dev/full exited with 0"
[ "$(cat "$folder/err")" = "framolux: cannot write the usage to the standard output: No space left on device" ] ||
  fail "--help to /dev/full said \"$(cat "$folder/err")\""
# A reader that takes 10 bytes and leaves.
mkfifo "$folder/fifo"
head -c 10 "$folder/fifo" >"$folder/ten" &
reader=$!
cli "$folder" --start --frames 100 --report json --report-file fifo
wait "$reader"
expect_cli_exit 1 "a FIFO whose reader left after 10 bytes"
[ "$(cat "$folder/err")" = "framolux: cannot write the report to fifo: Broken pipe" ] ||
  fail "a FIFO whose reader left said \"$(cat "$folder/err")\""
pass "write errors: /dev/full, the standard output on /dev/full (a report, the usage), a FIFO's reader gone: one line each, exit 1"

# A FIFO is opened only when the report is written: the run does not wait for a reader to start.
folder=$(picture_folder late-reader)
mkfifo "$folder/fifo"
start_run "$folder" --start --frames 500 --report text --report-file fifo
framolux_wait_window "$E2E_WAIT" || fail "the run waited for a reader before its window showed"
timeout 60 cat "$folder/fifo" >"$folder/read" || fail "no report came through the FIFO"
expect_end 0
grep -qx 'frames: 500' "$folder/read" || fail "the FIFO's reader got: $(head -c 300 "$folder/read")"
# No reader ever comes: once the run has ended and waits to write, Ctrl+C ends the program, as it ends
# any tool that waits for a FIFO's reader.
rm "$folder/fifo"
mkfifo "$folder/fifo"
start_run "$folder" --start --frames 500 --report json --report-file fifo
wait_until "$E2E_WAIT" caught 2 || fail "the run never caught SIGINT"
wait_until "$E2E_WAIT" eval '! caught 2' || fail "the run never came to write its report"
kill -INT "$FRAMOLUX_PID"
expect_end 130
pass "a FIFO with no reader: the run starts and runs, its report waits for the reader, and Ctrl+C ends the wait"

# Two runs into one file: a reader sees no report, the first one or the second, always whole.
folder=$(picture_folder two-runs)
start_run "$folder" --start --seconds 3 --report json --report-file shared.json
first=$FRAMOLUX_PID
sleep 2
(cd "$folder" && exec "$E2E_PROGRAM" --start --seconds 2 --report json --report-file shared.json) \
  >"$folder/second.out" 2>"$folder/second.err" &
second=$!
python3 - "$folder/shared.json" "$first" "$second" <<'PY' || fail "a reader saw a report that was not whole"
import json, os, sys, time
path, pids = sys.argv[1], sys.argv[2:]
def running(pid):
    # A process reaped between the open and the read makes the read fail with ESRCH.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(") ")[1][0] != "Z"
    except (FileNotFoundError, ProcessLookupError):
        return False
reads = 0
while any(running(pid) for pid in pids):
    try:
        with open(path, "rb") as f:
            json.loads(f.read().decode("utf-8"))
        reads += 1
    except FileNotFoundError:
        pass
    time.sleep(0.005)
print(f"{reads} whole reads", file=sys.stderr)
PY
expect_end 0
FRAMOLUX_PID=$second
expect_end 0
strict_json "$folder/shared.json" 'r["exit_code"] == 0 and r["frames"] > 0' || fail "the last report is not whole"
[ "$(find "$folder" -name '.shared.json.*' | wc -l)" -eq 0 ] || fail "a hidden file was left beside the report"
pass "two runs into one file: every read whole, the last report in place, nothing left beside it"

# Signals end the run as Return would, with the report of the frames so far, exit 128+N.
folder=$(picture_folder signals)
echo 'the previous report' >"$folder/term.json"
start_run "$folder" --start --report json --report-file term.json
framolux_wait_window "$E2E_WAIT" || fail "no main window"
wait_for_caption_of() { wait_until "$E2E_WAIT" eval '[[ $(caption_of "$FRAMOLUX_WINDOW") == Framolux* ]]'; }
wait_for_caption_of || fail "no frame-rate caption"
kill -TERM "$FRAMOLUX_PID"
expect_end 143
strict_json "$folder/term.json" 'r["failure"] == "ended by SIGTERM"' 'r["exit_code"] == 143' 'r["frames"] > 0' ||
  fail "after SIGTERM the report is $(head -c 300 "$folder/term.json")"
# timeout sends its signal to the program and then to its process group: the second one must not cut the
# report short. Text on the standard output, as it comes.
(cd "$folder" && exec timeout -s INT 3 "$E2E_PROGRAM" --start --report text) >"$folder/int.txt" 2>"$folder/int.err" ||
  true
grep -qx 'failure: ended by SIGINT' "$folder/int.txt" && grep -q '^tick 1: ' "$folder/int.txt" &&
  grep -q '^version: ' "$folder/int.txt" || fail "after timeout's SIGINT the text report is: $(cat "$folder/int.txt")"
pass "SIGTERM: exit 143, the previous report replaced by the run's; timeout's SIGINT twice: the text report whole"

# SIGHUP while the X server is stopped, once before the window shows and once during the animation: the
# run ends when the server goes on.
start_run "$folder" --start --report csv --report-file hup-running.csv
framolux_wait_window "$E2E_WAIT" || fail "no main window"
wait_for_caption_of || fail "no frame-rate caption"
kill -STOP "$XSESSION_XVFB_PID"
kill -HUP "$FRAMOLUX_PID"
sleep 1
kill -CONT "$XSESSION_XVFB_PID"
expect_end 129
kill -STOP "$XSESSION_XVFB_PID"
start_run "$folder" --start --report csv --report-file hup-before.csv
wait_until "$E2E_WAIT" caught 1 || { kill -CONT "$XSESSION_XVFB_PID"; fail "the program never caught SIGHUP"; }
kill -HUP "$FRAMOLUX_PID"
sleep 1
kill -CONT "$XSESSION_XVFB_PID"
expect_end 129
python3 - "$folder/hup-running.csv" "$folder/hup-before.csv" <<'PY' || fail "the CSV reports after SIGHUP are wrong"
import csv, sys
running, before = (list(csv.DictReader(open(name, encoding="utf-8")))[-1] for name in sys.argv[1:])
for summary in running, before:
    assert summary["record"] == "summary" and summary["exit_code"] == "129", summary
    assert summary["failure"] == "ended by SIGHUP", summary
assert int(running["frames"]) > 0 and before["frames"] == "0", (running["frames"], before["frames"])
PY
pass "SIGHUP while the X server stands still, before the window and while animating: exit 129 once it goes on"

# Outside text: one line on the error output however it looks, and strict UTF-8 in JSON.
folder=$(picture_folder outside-text)
cli "$folder" --frames $'5\nsecond line'
expect_cli_exit 2 "a value with a newline"
[ "$(cat "$folder/err")" = "framolux: bad value '5\\nsecond line' for --frames: a whole number of at least 1; try 'framolux --help'" ] ||
  fail "a value with a newline said: $(cat "$folder/err")"
cli "$folder" --sprite $'\e[2J'"$(head -c 131067 /dev/zero | tr '\0' x)"
expect_cli_exit 2 "a long value with a terminal escape"
line=$(cat "$folder/err")
[ "$(wc -l <"$folder/err")" -eq 1 ] && ((${#line} < 400)) && [[ $line == *"'\\x1b[2Jxxx"*"' (cut after 200 of its 131071 bytes) for --sprite"* ]] ||
  fail "a long value with a terminal escape said: ${line:0:400}"
cli "$folder" --pictures $'/nowhere-\xff' --report json
expect_cli_exit 1 "a pictures folder whose name is not UTF-8"
strict_json "$folder/out" 'r["failure"] == "cannot read pictures from /nowhere-\ufffd: No such file or directory"' ||
  fail "the JSON report of a name that is not UTF-8: $(head -c 300 "$folder/out" | od -c | head -5)"
pass "outside text: a newline and an escape stay in one line, a long value is cut, JSON stays strict UTF-8"

# The processor times are seconds: above 0 and at most the run's wall time, plus a little.
folder=$(picture_folder processor-time)
started=$(date +%s%N)
cli "$folder" --start --frames 3000 --report json
wall=$((($(date +%s%N) - started) / 1000000))
expect_cli_exit 0 "--frames 3000"
strict_json "$folder/out" "0 < r['cpu_user_seconds'] + r['cpu_system_seconds'] <= $wall / 1000 + 0.5" ||
  fail "user $(json_field "$folder/out" cpu_user_seconds) s and system $(json_field "$folder/out" cpu_system_seconds) s in a run of $wall ms"
pass "processor time: $(json_field "$folder/out" cpu_user_seconds) s user, $(json_field "$folder/out" cpu_system_seconds) s system in $wall ms"
