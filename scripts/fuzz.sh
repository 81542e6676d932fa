#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for a fixed time:
#   scripts/fuzz.sh            about 30 seconds per target
#   scripts/fuzz.sh 600        600 seconds per target
#   scripts/fuzz.sh 60 tga     only the named targets (city_load, city, buildings, tga)
# Seeds are the small hand-made inputs of tools/fuzz/corpus and the shipped files that fit
# the input limit (the big maps and the images do not: each costs far more per run than
# it teaches). Inputs are capped at maxLength bytes. What a run learns is kept in
# build/fuzz/corpus. Prints each target's executions and executions per second; fails on
# any crash, leak, timeout or out-of-memory, leaving the input that caused it in
# build/fuzz/artifacts.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(city_load city buildings tga)
case "$seconds" in
'' | *[!0-9]*) echo "usage: $0 [SECONDS] [city_load|city|buildings|tga ...]" >&2; exit 2 ;;
esac
# Large enough for every hand-made seed and the small shipped city, small enough that each
# input runs in about a millisecond.
maxLength=4096

build=build/fuzz
if ! cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DARDEVON_FUZZERS=ON -DARDEVON_TESTS=OFF -DARDEVON_WERROR=ON >"$build.configure.log" 2>&1; then
    cat "$build.configure.log"
    exit 1
fi
names=()
for target in "${targets[@]}"; do
    case "$target" in
    city_load | city | buildings | tga) names+=("fuzz_$target") ;;
    *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
    esac
done
if ! cmake --build "$build" -j "$(nproc)" --target "${names[@]}" >"$build.build.log" 2>&1; then
    grep -E "error|Error" "$build.build.log" | head -50
    exit 1
fi

# The hand-made seeds and the shipped files of the target's kind.
corpus_of() {
    case "$1" in
    city_load | city) echo "tools/fuzz/corpus/city" ;;
    *) echo "tools/fuzz/corpus/$1" ;;
    esac
}
seeds_of() {
    case "$1" in
    city_load | city) echo "maps/*.city" ;;
    buildings) echo "maps/*.gcity" ;;
    tga) echo "gfx/*.tga" ;;
    esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    shipped="$build/seeds/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$shipped" "$artifacts"
    rm -f "$shipped"/*
    for file in $(seeds_of "$target"); do
        if [ -f "$file" ] && [ "$(stat -c %s "$file")" -le $maxLength ]; then
            cp "$file" "$shipped/"
        fi
    done
    echo "=== fuzz_$target for ${seconds}s ==="
    if ! "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=$maxLength \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "$(corpus_of "$target")" "$shipped" >"$build/fuzz_$target.log" 2>&1; then
        tail -60 "$build/fuzz_$target.log"
        echo "fuzz_$target FAILED; the input is in $artifacts" >&2
        status=1
    else
        awk -v name="fuzz_$target" '
            /^stat::number_of_executed_units/ { runs = $2 }
            /^stat::average_exec_per_sec/ { rate = $2 }
            /^stat::new_units_added/ { added = $2 }
            END { printf "%s: %d executions, %d per second, %d new inputs\n", name, runs, rate, added }
        ' "$build/fuzz_$target.log"
    fi
done
if [ $status -eq 0 ]; then echo "All fuzz targets passed."; fi
exit $status
