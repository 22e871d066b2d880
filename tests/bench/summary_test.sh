#!/usr/bin/env bash
# scripts/bench's summary on made-up runs whose figures tell its rules apart: each round's ratio to the
# limit of the same case, batch and round (not the ratio of the medians), limit --sync beside the limit of
# batch 1, framolux's first half second left out, the DAMAGE counts summed over the rounds, the load
# named; a run without figures ends the summary with exit code 1, naming the run.
set -euo pipefail
summarize="$(dirname "$0")/../../scripts/lib/bench_summary.py"
source "$(dirname "$0")/../../scripts/lib/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# framolux_report FILE EXIT_CODE FAILURE BATCH FIGURE: a report whose first half second reads 1, the rest FIGURE.
framolux_report() {
  printf '{"exit_code": %s, "failure": %s, "fps": 0, "batch": %s, "presentation": "shared memory",
          "window_system": "X11 test", "ticks": [1, 1, 1, 1, 1, %s, %s]}\n' "$2" "$3" "$4" "$5" "$5" >"$1"
}

# runs FOLDER, then lines of ROUND CASE BATCH PROGRAM FIGURE... on the standard input.
runs() {
  mkdir -p "$1/runs"
  echo '{"screen": "1280x1024x24", "seconds": 2, "rounds": 2, "cpus": 15, "pinning": "nothing pinned",
         "date": "2026-12-18", "skipped": [], "load": [8, 7]}' >"$1/settings.json"
  local round case_name batch program figure counted file
  while read -r round case_name batch program figure counted; do
    file="runs/$round-$batch-$program"
    case "$program" in
      framolux) framolux_report "$1/$file" 0 null "$batch" "$figure" ;;
      failed) program=framolux; framolux_report "$1/$file" 1 '"Cannot open file figlo2.bmp."' "$batch" "$figure" ;;
      unbatched) program=framolux; framolux_report "$1/$file" 0 null 1 "$figure" ;;
      damage) echo "ticks 20 counted $counted damaged $figure per_counted 1" >"$1/$file" ;;
      *) printf '%s\n' $figure >"$1/$file" ;;
    esac
    printf '%s\t%s\t%s\t%s\t%s\n' "$round" "$case_name" "$batch" "$program" "$file" >>"$1/runs.tsv"
  done
}

runs "$scratch/two-rounds" <<'EOF_RUNS'
1 normal-keyed 1 framolux 100
1 normal-keyed 1 limit 200
1 normal-keyed 1 limit-sync 60
1 normal-keyed 1 damage 10 10
1 normal-keyed 16 framolux 300
1 normal-keyed 16 limit 400
2 normal-keyed 1 framolux 300
2 normal-keyed 1 limit 300
2 normal-keyed 1 limit-sync 150
2 normal-keyed 1 damage 29 30
2 normal-keyed 16 framolux 150
2 normal-keyed 16 limit 600
EOF_RUNS
"$summarize" "$scratch/two-rounds"
grep '^| normal-keyed' "$scratch/two-rounds/results.md" >"$scratch/rows"
diff -u - "$scratch/rows" <<'EOF_ROWS' || fail "the table's rows differ"
| normal-keyed | 1 | framolux | 200 | 100 | 300 | 0.75 | 40 | 39 | 0.975 |
| normal-keyed | 1 | limit | 250 | 200 | 300 | 1.00 | - | - | - |
| normal-keyed | 1 | limit-sync | 105 | 60 | 150 | 0.40 | - | - | - |
| normal-keyed | 16 | framolux | 225 | 150 | 300 | 0.50 | - | - | - |
| normal-keyed | 16 | limit | 500 | 400 | 600 | 1.00 | - | - | - |
EOF_ROWS
grep -q '; copy_rate loading CPUs 8, 7\.$' "$scratch/two-rounds/results.md" || fail "the table does not name the load"

# Runs that must not give a figure: each ends the summary with exit code 1 and a message naming it.
while read -r name run; do
  runs "$scratch/$name" <<<"$run"
  code=0
  "$summarize" "$scratch/$name" 2>"$scratch/$name.err" || code=$?
  [ "$code" -eq 1 ] || fail "$name: exit code $code, not 1"
  grep -q "runs/1-" "$scratch/$name.err" || fail "$name: no message naming the run: $(cat "$scratch/$name.err")"
  [ ! -e "$scratch/$name/results.md" ] || fail "$name: a table was written"
done <<'EOF_BAD'
failed-framolux 1 normal-keyed 1 failed 100
framolux-of-another-batch 1 normal-keyed 16 unbatched 100
limit-without-captions 1 normal-keyed 1 limit
EOF_BAD
echo "ok: ratios by round and batch, settled ticks, damage summed, runs without figures or of another batch refused"
