# The ceiling in an X session of its own: it ends by itself after --seconds with a figure for every tick,
# sent every frame, in batches and waiting for the server after every frame, and its frames, which go on
# a connection of their own, reach the server one damage report each.
# limit_session.sh LIMIT DAMAGE_COUNT SCRATCH
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"

limit=$(realpath "$1")
damage_count=$(realpath "$2")
scratch=$(realpath -m "$3")
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'stop_pid "${limit_pid:-}"; xsession_stop' EXIT
xsession_start "$scratch/x" || fail "no X session"
# The build puts blu.bmp and the sprites beside the limit, where it reads them.
cd "$(dirname "$limit")"

# A limit that waits for an answer the server never sends would hold the test: each run is bounded.
for options in "" "--batch 16" "--sync" "--opaque --sprite figlo.bmp"; do
  # shellcheck disable=SC2086 # the options are words
  timeout 60 "$limit" --start --seconds 1 $options >"$scratch/ticks" || fail "limit $options ended with exit code $?"
  figures=$(grep -c '^[1-9][0-9]*$' "$scratch/ticks" || true)
  [ "$figures" -ge 5 ] || fail "limit $options printed $figures tick figures: $(head -c 200 "$scratch/ticks")"
  pass "limit $options: $figures tick figures"
done

timeout 60 "$limit" --start --seconds 6 >/dev/null &
limit_pid=$!
limit_window() { xwininfo -root -tree | awk '/ FPS/ { print $1; exit }' | grep .; }
wait_until 20 limit_window >/dev/null || fail "no window of the limit shows its frame rate"
counts=$("$damage_count" "$(limit_window)" 2)
# The normal sprite never runs wholly out of view of a maximized window, so every frame counted is
# damaged; the caption goes on the window's connection, which may run the frames of a millisecond apart
# from the frames' own, and the stretch between two captions gains or loses those.
per_counted=${counts##* }
awk -v r="$per_counted" 'BEGIN { exit !(r >= 0.99 && r <= 1.01) }' || fail "frames that reached the server: $counts"
pass "frames that reached the server: $counts"
wait "$limit_pid" || fail "limit ended with exit code $?"
limit_pid=""
