#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a normal
# build, and one under AddressSanitizer and UndefinedBehaviorSanitizer. Without a DISPLAY
# the suite runs under a virtual X server. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test || exit 1

jobs=$(nproc)
root=$(pwd)
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

x_server=()
if [ -z "${DISPLAY:-}" ]; then
    x_server=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

status=0
suite() { # name, cmake options...
    local name=$1
    shift
    echo "=== $name build ==="
    if ! cmake -S . -B "build/$name" -DARDEVON_WERROR=ON "$@" >"build/$name.configure.log" 2>&1; then
        cat "build/$name.configure.log"
        status=1
        return
    fi
    if ! cmake --build "build/$name" -j "$jobs" >"build/$name.build.log" 2>&1; then
        grep -E "error|Error" "build/$name.build.log" | head -50
        status=1
        return
    fi
    echo "=== $name tests ==="
    (cd "build/$name" && "${x_server[@]}" ctest -j "$jobs" --output-on-failure --timeout 900) || status=1
}

mkdir -p build
suite normal -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDEVON_SANITIZE=ON

if [ $status -eq 0 ]; then echo "All suites passed."; else echo "Some suites FAILED."; fi
exit $status
