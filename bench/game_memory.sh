#!/usr/bin/env bash
# The game's own peak memory on career level 20 ridden by the autopilot at 1280x720: the
# process's maximum resident size (`/usr/bin/time`), offscreen and in a window on an X server
# (Xvfb), at each quality asked, RUNS runs of each, alternating. Prints every run, the means
# and the machine's load average beside them. Needs the release build (app/zembrik), Xvfb and
# xvfb-run for the window.
#   bench/game_memory.sh [RUNS] [FRAMES] [QUALITIES...]   # defaults: 3 runs, 360 frames, 0 2 4
#   ZEMBRIK_GAME=path/to/zembrik bench/game_memory.sh       # an earlier build, from this folder
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
frames=${2:-360}
shift $(($# > 2 ? 2 : $#))
qualities=("$@")
((${#qualities[@]})) || qualities=(0 2 4)
game=${ZEMBRIK_GAME:-build/release/app/zembrik}  # another build of the game to set beside it
[[ -x $game ]] || { echo "no $game: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "no xvfb-run: apt-get install xvfb xauth" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One run; prints its maximum resident size in MB.
peak() {
    local where=$1 q=$2 out="$data/time.txt"
    local args=(--scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=20 --autopilot
        --size 1280x720 --quality "$q" --frames "$frames" --data-dir "$data/store")
    rm -rf "$data/store" && mkdir -p "$data/store"
    if [[ $where == offscreen ]]; then
        SDL_VIDEODRIVER=offscreen /usr/bin/time -f %M -o "$out" "$game" "${args[@]}" >/dev/null 2>&1
    else
        xvfb-run -a -s "-screen 0 1280x720x24" \
            /usr/bin/time -f %M -o "$out" "$game" "${args[@]}" >/dev/null 2>&1
    fi
    # A ride cut short by the frame count exits with 1 and time says so on a line before.
    tail -n 1 "$out" | awk '{ printf "%.1f", $1 / 1024 }'
}

declare -A sum
for ((i = 1; i <= runs; ++i)); do
    for q in "${qualities[@]}"; do
        for where in offscreen window; do
            mb=$(peak "$where" "$q")
            printf 'run %d quality %d %-9s %6s MB   load %s\n' "$i" "$q" "$where" "$mb" \
                "$(cut -d' ' -f1-3 /proc/loadavg)"
            sum[$where$q]=$(awk -v a="${sum[$where$q]:-0}" -v b="$mb" 'BEGIN { print a + b }')
        done
    done
done
for q in "${qualities[@]}"; do
    for where in offscreen window; do
        awk -v s="${sum[$where$q]}" -v n="$runs" -v q="$q" -v w="$where" \
            'BEGIN { printf "quality %d %-9s mean of %d: %.1f MB (goal at most 150)\n", q, w, n, s / n }'
    done
done
