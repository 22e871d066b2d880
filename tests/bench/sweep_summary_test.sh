#!/usr/bin/env bash
# scripts/bench --sweep's summary on made-up runs whose figures tell its rules apart: the median and
# quartiles over the rounds, each round's ratio to the limit of the same size, case and round (not the
# ratio of the medians), the limit's first half second of ticks left out, the share of the median copy
# rate (not the mean), the sizes in the order of their pixels, the DAMAGE counts; a run without figures,
# or a sweep without its copy rate, ends the summary with exit code 1, naming what is missing.
set -euo pipefail
summarize="$(dirname "$0")/../../scripts/lib/sweep_summary.py"
source "$(dirname "$0")/../../scripts/lib/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# runs FOLDER, then lines of ROUND SIZE MODE BATCH PROGRAM FIGURE [COUNTED] on the standard input. The
# ticks of framolux and the limit read 1 for their first half second, then FIGURE.
runs() {
  mkdir -p "$1/runs"
  echo '{"screen": "1280x1024x24", "seconds": 1, "rounds": 3, "cpus": 15, "pinning": "nothing pinned",
         "date": "2026-12-19", "skipped": [], "load": [8], "damage": "a run per case and size, in the first round",
         "sizes": [{"size": "64x48", "picture": "figlo2.bmp"}, {"size": "16x12", "picture": "figlo.bmp scaled"}]}' \
    >"$1/settings.json"
  local round size mode batch program figure counted file n=0
  while read -r round size mode batch program figure counted; do
    file="runs/$((n += 1))-$program"
    case "$program" in
      framolux|unbatched)
        printf '{"exit_code": 0, "failure": null, "fps": 0, "batch": %s, "presentation": "shared memory",
                "window_system": "X11 test", "ticks": [1, 1, 1, 1, 1, %s, %s]}\n' \
          "$([ "$program" = framolux ] && echo "$batch" || echo 1)" "$figure" "$figure" >"$1/$file"
        program=framolux ;;
      limit) printf '1\n1\n1\n1\n1\n%s\n%s\n' "$figure" "$figure" >"$1/$file" ;;
      unsettled) program=limit; printf '%s\n' 1 1 1 1 1 >"$1/$file" ;;
      damage) echo "ticks 20 counted $counted damaged $figure per_counted 1" >"$1/$file" ;;
      copy_rate) echo "bytes_per_second $figure passes 3 megabytes 64" >"$1/$file" ;;
      garbled) program=copy_rate; echo "Segmentation fault" >"$1/$file" ;;
    esac
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$round" "$size" "$mode" "$batch" "$program" "$file" >>"$1/runs.tsv"
  done
}

runs "$scratch/sweep" <<'EOF_RUNS'
1 - - - copy_rate 1000000
1 64x48 keyed 1 framolux 100
1 64x48 keyed 1 limit 200
1 64x48 keyed 1 damage 9 10
1 64x48 opaque 16 framolux 100
1 64x48 opaque 16 limit 100
1 16x12 keyed 1 framolux 50
1 16x12 keyed 1 limit 100
2 - - - copy_rate 2000000
2 64x48 keyed 1 limit 300
2 64x48 keyed 1 framolux 300
2 16x12 keyed 1 limit 100
2 16x12 keyed 1 framolux 50
3 - - - copy_rate 6000000
3 64x48 keyed 1 framolux 200
3 64x48 keyed 1 limit 400
3 16x12 keyed 1 framolux 50
3 16x12 keyed 1 limit 100
EOF_RUNS
"$summarize" "$scratch/sweep"
# 64x48: framolux 100, 300, 200 against the limit's 200, 300, 400: ratios 0.5, 1, 0.5 (the medians' ratio
# would be 0.67). Shares: 63,248 bytes a keyed frame, 50,960 an opaque one, 4,304 at 16x12, over twice
# the median copy rate of 2,000,000 bytes a second.
grep '^| [0-9]' "$scratch/sweep/sweep.md" >"$scratch/rows"
diff -u - "$scratch/rows" <<'EOF_ROWS' || fail "the table's rows differ"
| 16x12 | figlo.bmp scaled | 50 | 50-50 | 50-50 | 100 | 100-100 | 100-100 | 0.50 | 0.50-0.50 | 0.054 | 0.108 | - |
| 64x48 | figlo2.bmp | 200 | 150-250 | 100-300 | 300 | 250-350 | 200-400 | 0.50 | 0.50-0.75 | 3.162 | 4.744 | 0.900 |
| 64x48 | figlo2.bmp | 100 | 100-100 | 100-100 | 100 | 100-100 | 100-100 | 1.00 | 1.00-1.00 | 1.274 | 1.274 | - |
EOF_ROWS
[ "$(grep '^### ' "$scratch/sweep/sweep.md")" = $'### keyed, batch 1\n### opaque, batch 16' ] ||
  fail "the tables' headings: $(grep '^### ' "$scratch/sweep/sweep.md")"
grep -q 'median 0.00 GB/s copied (0.00 to 0.01)' "$scratch/sweep/sweep.md" || fail "the copy rate is not in the table's note"
grep -q 'loading CPUs 8' "$scratch/sweep/sweep.md" || fail "the load is not in the table's note"
pass "medians and quartiles, ratios by round, settled ticks, shares of the median copy rate, damage"

# The chart: a block per case, sizes by their pixels, blocks two blank lines apart, their titles in a list.
diff -u - "$scratch/sweep/chart.dat" <<'EOF_CHART' || fail "the chart's data differ"
221 50 50 50 100 100 100 0.5000 0.05380 0.10760
3185 200 100 300 300 200 400 0.5000 3.16240 4.74360


3185 100 100 100 100 100 100 1.0000 1.27400 1.27400
EOF_CHART
[ "$(cat "$scratch/sweep/chart-cases.txt")" = $'keyed, batch 1\nopaque, batch 16' ] ||
  fail "the chart's titles: $(cat "$scratch/sweep/chart-cases.txt")"
python3 - "$scratch/sweep/summary.json" <<'EOF_JSON' || fail "summary.json"
import json, sys
summary = json.load(open(sys.argv[1]))
assert summary["copy_rate"]["median"] == 2e6, summary["copy_rate"]
assert len(summary["runs"]) == 18, len(summary["runs"])
row = next(r for r in summary["cases"] if (r["size"], r["mode"], r["program"]) == ("64x48", "keyed", "framolux"))
assert (row["bytes"], row["program_bytes"], row["counted"], row["damaged"]) == (63248, 37768, 10, 9), row
assert abs(row["program_copy_fraction"] - 37768 * 200 / 4e6) < 1e-9, row
EOF_JSON
pass "the chart's blocks and summary.json"

# Runs that must not give a figure: each ends the summary with exit code 1 and a message naming it.
while read -r name named runs_text; do
  runs "$scratch/$name" <<<"${runs_text//;/$'\n'}"
  code=0
  "$summarize" "$scratch/$name" 2>"$scratch/$name.err" || code=$?
  [ "$code" -eq 1 ] || fail "$name: exit code $code, not 1"
  grep -q -- "$named" "$scratch/$name.err" || fail "$name: no message naming $named: $(cat "$scratch/$name.err")"
  [ ! -e "$scratch/$name/sweep.md" ] || fail "$name: a table was written"
done <<'EOF_BAD'
no-copy-rate       copy_rate     1 64x48 keyed 1 framolux 100;1 64x48 keyed 1 limit 100
garbled-copy-rate  runs/1-garbled   1 - - - garbled 0;1 64x48 keyed 1 framolux 100
limit-unsettled    runs/2-unsettled  1 - - - copy_rate 1000;1 64x48 keyed 1 unsettled 0
framolux-batch-1   runs/2-unbatched  1 - - - copy_rate 1000;1 64x48 keyed 16 unbatched 100
EOF_BAD
pass "runs without figures, of another batch, and a sweep without its copy rate refused"
