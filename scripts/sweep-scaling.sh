#!/usr/bin/env bash
# Measures how ardevon-sweep scales with --jobs and what a sweep costs over ardevon-sim:
#   scaling:  for C in 2, 4, 8 and every core, a sweep of 4 C runs at --jobs 1 and at
#             --jobs C; the speed-up should be at least 0.8 C;
#   overhead: a sweep of one run against that ardevon-sim run, the median of five each;
#             the sweep should cost at most 5 % more.
# A benchmark, not a test: the figures depend on what else the machine does, so the load
# average is printed beside them.
#   scripts/sweep-scaling.sh BUILD [CITY VEHICLES FRAMES]   (default medium 280 9000)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD [CITY VEHICLES FRAMES]}" && pwd)
city=${2:-medium}
vehicles=${3:-280}
frames=${4:-9000}
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$repo"

now() { date +%s.%N; }
calc() { awk "BEGIN { print $* }"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# seconds of a sweep of RUNS runs at JOBS jobs, into a fresh folder
sweep_time() {
    local runs=$1 jobs=$2 dir="$work/s-$1-$2-$RANDOM"
    local start end
    start=$(now)
    "$build/ardevon-sweep" "$city" --vehicles "$vehicles" --seeds "$runs" --frames "$frames" \
        --jobs "$jobs" --out "$dir" >/dev/null
    end=$(now)
    rm -rf "$dir"
    calc "$end - $start"
}

echo "city $city, $vehicles vehicles, $frames frames a run; $cores cores"
echo "load average before: $(load)"
printf '%6s %6s %10s %10s %9s %9s  %s\n' cores runs "jobs 1 s" "jobs C s" speed-up target load
for c in 2 4 8 "$cores"; do
    [ "$c" -le "$cores" ] || continue
    runs=$((4 * c))
    one=$(sweep_time "$runs" 1)
    many=$(sweep_time "$runs" "$c")
    speedup=$(calc "$one / $many")
    target=$(calc "0.8 * $c")
    verdict=$(calc "($speedup >= $target) ? 1 : 0")
    printf '%6d %6d %10.2f %10.2f %9.2f %9.2f  %s %s\n' "$c" "$runs" "$one" "$many" "$speedup" \
        "$target" "$([ "$verdict" = 1 ] && echo met || echo MISSED)" "($(load))"
done

sim_times=()
sweep_times=()
for i in 1 2 3 4 5; do
    start=$(now)
    "$build/ardevon-sim" "$city" --vehicles "$vehicles" --frames "$frames" >/dev/null
    end=$(now)
    sim_times+=("$(calc "$end - $start")")
    sweep_times+=("$(sweep_time 1 1)")
done
median() { printf '%s\n' "$@" | sort -g | sed -n 3p; }
sim=$(median "${sim_times[@]}")
one=$(median "${sweep_times[@]}")
overhead=$(calc "($one / $sim - 1) * 100")
printf 'one run: ardevon-sim %.3f s, ardevon-sweep %.3f s: %+.1f %% (target at most +5 %%)\n' \
    "$sim" "$one" "$overhead"
echo "load average after: $(load)"
