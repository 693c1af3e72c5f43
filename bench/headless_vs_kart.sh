#!/usr/bin/env bash
# The headless career level 20 ride against another game's headless race, side by side on this
# machine: SuperTuxKart's 600 s profile race (one kart, lighthouse, seed 1) over the wall time
# it reports after "Number of frames", and ride_bench's game seconds per wall second. Prints
# both figures and their ratio. Needs the release build (bench/ride_bench) and the Debian
# package supertuxkart, installed by hand: it is a yardstick, not a dependency of the game.
#   bench/headless_vs_kart.sh [RUNS]        # RUNS of each, alternating (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
bench=build/release/bench/ride_bench
kart=$(command -v supertuxkart || echo /usr/games/supertuxkart)
[[ -x $bench ]] || { echo "no $bench: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
[[ -x $kart ]] || { echo "no supertuxkart: apt-get install supertuxkart" >&2; exit 2; }

ours_best=0 kart_best=0
for ((i = 1; i <= runs; ++i)); do
    ours=$("$bench" --benchmark_filter=BM_HeadlessCareer20Ride 2>/dev/null |
        sed -n 's/^career level 20 headless: \([0-9.]*\) simulated.*/\1/p')
    # "profile: Number of frames: 72606 time 2.130000, Average FPS: ..."
    wall=$("$kart" --no-graphics --profile-time=600 --numkarts=1 --track=lighthouse --seed=1 2>&1 |
        sed -n 's/.*Number of frames: [0-9]* time \([0-9.]*\),.*/\1/p' | head -1)
    [[ -n $ours && -n $wall ]] || { echo "run $i: a figure is missing" >&2; exit 1; }
    theirs=$(awk -v w="$wall" 'BEGIN { printf "%.0f", 600 / w }')
    printf 'run %d: career 20 headless %s s/s, kart race %s s/s (600 s in %s s)\n' \
        "$i" "$ours" "$theirs" "$wall"
    ours_best=$(awk -v a="$ours_best" -v b="$ours" 'BEGIN { print (b > a ? b : a) }')
    kart_best=$(awk -v a="$kart_best" -v b="$theirs" 'BEGIN { print (b > a ? b : a) }')
done
awk -v o="$ours_best" -v k="$kart_best" 'BEGIN {
    printf "best of each: %.0f against %.0f simulated seconds per wall second: %.2f times (goal >= 3)\n",
        o, k, o / k }'
