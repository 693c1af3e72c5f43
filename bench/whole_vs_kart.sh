#!/usr/bin/env bash
# The whole headless career level 20 run, start to exit (the process starting, the level's load,
# the autopilot's ride to the finish, the exit), against another game's whole headless race
# (SuperTuxKart's 600 s profile race: one kart, lighthouse, seed 1), side by side: game seconds
# per wall second of each process, and their ratio. The game's seconds are those it prints as it
# stops; the wall time is each process's own, start to exit. Needs the release build and the
# Debian package supertuxkart, installed by hand (a yardstick, not a dependency of the game).
#   bench/whole_vs_kart.sh [RUNS]           # RUNS of each, alternating (default 3)
#   ZEMBRIK_BIN=path/to/zembrik bench/whole_vs_kart.sh   # another build of the game
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
game=${ZEMBRIK_BIN:-build/release/app/zembrik}
kart=$(command -v supertuxkart || echo /usr/games/supertuxkart)
[[ -x $game ]] || { echo "no $game: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
[[ -x $kart ]] || { echo "no supertuxkart: apt-get install supertuxkart" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

now() { date +%s.%N; }
ours_sum=0 kart_sum=0
for ((i = 1; i <= runs; ++i)); do
    rm -rf "$data"/*
    t0=$(now)
    out=$(ZEMBRIK_ASSETS=${ZEMBRIK_ASSETS:-$PWD/assets} "$game" --headless \
        --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=20 --seed 1 --autopilot \
        --data-dir "$data" 2>&1)
    t1=$(now)
    # "[info] stopped after 7440 frames, 124.000000 game seconds"
    played=$(sed -n 's/.*stopped after [0-9]* frames, \([0-9.]*\) game seconds.*/\1/p' <<<"$out" | tail -1)
    t2=$(now)
    "$kart" --no-graphics --profile-time=600 --numkarts=1 --track=lighthouse --seed=1 >/dev/null 2>&1
    t3=$(now)
    [[ -n $played ]] || { echo "run $i: the game printed no game seconds" >&2; exit 1; }
    read -r ours theirs < <(awk -v p="$played" -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" \
        'BEGIN { printf "%.0f %.0f\n", p / (b - a), 600 / (d - c) }')
    printf 'run %d: career 20 whole process %s s/s (%s s in %.2f s), kart race whole process %s s/s (600 s in %.2f s)\n' \
        "$i" "$ours" "$played" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
        "$theirs" "$(awk -v a="$t2" -v b="$t3" 'BEGIN { print b - a }')"
    ours_sum=$((ours_sum + ours))
    kart_sum=$((kart_sum + theirs))
done
awk -v o="$ours_sum" -v k="$kart_sum" -v n="$runs" 'BEGIN {
    printf "means of %d: %.0f against %.0f game seconds per wall second: %.2f times (goal >= 2)\n",
        n, o / n, k / n, o / k }'
