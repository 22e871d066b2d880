#!/usr/bin/env bash
# Suites in a real X server with a window manager, as a benchmark user runs, keeps and compares them:
# the six cases with their facts, repeats counted as presented by the server, three reports compared
# and two plotted; every output read by a strict parser.
source "$(dirname "$0")/harness.sh"
e2e_begin
compare="$(dirname "$0")/../../scripts/compare"
plot="$(dirname "$0")/../../scripts/plot"
run_folder=$(picture_folder suite)

# suite_run ARG...: the program in the picture folder, in the foreground, its standard output in
# run_folder/out; fails on an exit code other than 0.
suite_run() {
  (cd "$run_folder" && exec "$E2E_PROGRAM" "$@") >"$run_folder/out" 2>"$run_folder/err" ||
    { cat "$run_folder/err" >&2; fail "framolux $*: exit code $?"; }
}

# strict_suite FILE CASES RUNS [PYTHON CONDITION...]: FILE is one JSON object in strict UTF-8 with CASES
# case records of RUNS runs each, and each condition on it (the object is r) holds.
strict_suite() {
  python3 - "$@" <<'PY'
import json, sys
def refuse(name):
    raise ValueError(f"{name} is not JSON")
with open(sys.argv[1], "rb") as f:
    r = json.loads(f.read().decode("utf-8", errors="strict"), parse_constant=refuse)
cases, runs = int(sys.argv[2]), int(sys.argv[3])
assert len(r["cases"]) == cases, [c["case"] for c in r["cases"]]
for c in r["cases"]:
    assert len(c["runs"]) == runs and c["run_count"] == runs, c
    for run in c["runs"]:
        assert run["frames"] > 0 and run["fps"] > 0, run
for condition in sys.argv[4:]:
    assert eval(condition), (condition, {k: v for k, v in r.items() if k not in ("ticks", "cases")})
PY
}

suite_run --suite --seconds 2 --report json --report-file s1.json
strict_suite "$run_folder/s1.json" 6 1 \
  '[c["case"] for c in r["cases"]] == ["small-keyed", "small-opaque", "normal-keyed", "normal-opaque", "large-keyed", "large-opaque"]' \
  'all(1.9 < run["elapsed_seconds"] < 2.1 for c in r["cases"] for run in c["runs"])' \
  'r["schema_version"] == 1 and r["exit_code"] == 0 and r["asked_seconds"] == 2 and r["asked_repeat"] == 1' \
  'r["x_server_vendor"] == "The X.Org Foundation" and r["x_server_release"].count(".") == 2' \
  'r["window_manager"] == "Openbox" and r["compositing"] is False and r["cpu_count"] >= 1' \
  'r["client_width"] == 1280 and 900 < r["client_height"] < 1024 and r["time_stamp"].endswith("Z")' \
  'r["geometric_mean_fps"] > 0 and r["fps_measured_while_counting"] is False'

# The text report of a suite counted as presented: a line per run, every frame that drew presented.
suite_run --suite --repeat 3 --seconds 1 --count-presented
python3 - "$run_folder/out" <<'PY' || fail "the counted suite's text report: $(grep -v '^tick' "$run_folder/out")"
import re, sys
lines = open(sys.argv[1], encoding="utf-8", errors="strict").read().splitlines()
runs = [l for l in lines if l.startswith("run ")]
assert len(runs) == 18, runs
run = re.compile(r"run \d+: [a-z]+-(keyed|opaque), round [123]: [0-9.]+ fps \(measured while counting presented "
                 r"frames\), (\d+) frames in [0-9.]+ s, presented (\d+) of (\d+) \(ratio 1\.0000\)(, (\d+) out of view)?$")
for line in runs:
    m = run.match(line)
    assert m, line
    drawn, presented, shown, unseen = int(m[2]), int(m[3]), int(m[4]), int(m[6] or 0)
    assert presented == shown == drawn - unseen, line
cases = [l for l in lines if l.startswith("case ")]
assert len(cases) == 6 and all("3 runs" in l and "95% confidence" in l for l in cases), cases
assert any(re.match(r"score: [0-9.]+ fps \(measured while counting presented frames\), the geometric mean", l)
           for l in lines), lines
assert all(re.match(r"(tick|run|case|score|frames|elapsed|fps|ticks|cpu|sprite|batch|presentation|window system|"
                    r"version|presented|time|host|processor|toolkit|x server|window manager|refresh rate|client area)\b", l)
           for l in lines), [l for l in lines if not l.startswith("tick")]
PY

suite_run --suite --repeat 2 --seconds 0.5 --batch 16 --report json --report-file s2.json
strict_suite "$run_folder/s2.json" 6 2 'r["batch"] == 16 and all(c["fps_ci95_low"] <= c["fps_mean"] <= c["fps_ci95_high"] for c in r["cases"])'
suite_run --cases normal-keyed,large-opaque --seconds 0.5 --report json --report-file s3.json
strict_suite "$run_folder/s3.json" 2 1

(cd "$run_folder" && "$compare" s1.json s2.json s3.json) >"$run_folder/compared" || fail "compare: exit code $?"
python3 - "$run_folder/compared" <<'PY' || fail "the comparison: $(cat "$run_folder/compared")"
import re, sys
lines = open(sys.argv[1], encoding="utf-8", errors="strict").read().splitlines()
figure = r"([0-9]+\.[0-9]|-)"
ratio = r"([0-9]+\.[0-9]{3}~?|-)"
row = lambda name: re.compile(rf"{name} +{figure} +{figure} +{figure} +{ratio} +{ratio}$")
for case in ["small-keyed", "small-opaque", "normal-keyed", "normal-opaque", "large-keyed", "large-opaque"]:
    m = next(filter(None, map(row(case).match, lines)), None)
    assert m, case
    assert (m[3] == "-") == (case not in ("normal-keyed", "large-opaque")), case
    assert m[1] != "-" and m[2] != "-" and m[4] != "-", case
assert any(row(r"geometric mean \(2 common\)").match(l) for l in lines), lines
assert re.search(r"^batch +1 +16 +1 +differs$", "\n".join(lines), re.M), lines
PY
(cd "$run_folder" && "$plot" s1.json s2.json -o suite.png) || fail "plot: exit code $?"
[ "$(identify -format '%m %wx%h' "$run_folder/suite.png")" = "PNG 1000x500" ] || fail "the picture: $(identify "$run_folder/suite.png")"
pass "a suite with its facts, a counted suite of repeats, three reports compared and two plotted"
