#!/usr/bin/env bash
# Installs what is missing, checks that every C++ source is formatted by .clang-format,
# then builds and runs the whole test suite twice: a normal build (build/normal), and one
# under AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize), both with
# warnings as errors; and the model, the headless tools and their tests alone, as a
# machine without GL builds them (build/nogl, -DARDEVON_GL=OFF). Without a DISPLAY the
# suite runs under a virtual X server. Then each file loader is fuzzed for a short while.
# Prints CTest's summary; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test || exit 1
# The web page's tools too (emscripten, Chromium, puppeteer-core), so that its tests run
# with the rest; a machine that cannot get them leaves the web build out, and says so.
web_tools=yes
scripts/deps.sh web || web_tools=no

jobs=$(nproc)
root=$(pwd)
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# The sanitizers do not follow the dynamic thread-local storage of loaded modules: the GL
# driver's entries can read back as garbage, and LeakSanitizer's tracer then crashes at
# exit after the test passed. The driver's own allocations are suppressed by name anyway.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The GL tests share this server. Without -noreset an X server starts over whenever its
# last client leaves, and refuses the clients that connect meanwhile: a test starting at
# that moment cannot open the display and fails at once.
x_server=()
if [ -z "${DISPLAY:-}" ]; then
    x_server=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi

status=0

# The program's, the tools' and the tests' sources as .clang-format formats them; the
# offending lines are printed. Fix with clang-format -i on the files named.
echo "=== format ==="
if ! find app city traffic view tools tests web \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror; then
    echo "Unformatted sources: run clang-format -i on the files above."
    status=1
fi

suite() { # name, cmake options...
    local name=$1
    shift
    echo "=== $name build ==="
    # A folder configured with other options (another compiler) starts afresh.
    if [ "$(cat "build/$name.options" 2>/dev/null)" != "$*" ]; then
        rm -rf "build/$name"
        echo "$*" >"build/$name.options"
    fi
    if ! cmake -S . -B "build/$name" -DARDEVON_WERROR=ON "$@" >"build/$name.configure.log" 2>&1; then
        cat "build/$name.configure.log"
        status=1
        return
    fi
    if ! cmake --build "build/$name" -j "$jobs" >"build/$name.build.log" 2>&1; then
        grep -E -A3 "error|Error" "build/$name.build.log" | head -80
        status=1
        return
    fi
    echo "=== $name tests ==="
    (cd "build/$name" && "${x_server[@]}" ctest -j "$jobs" --output-on-failure --timeout 900) || status=1
}

# Two compilers between the two builds, so that both keep the code free of warnings: the
# normal build with the default one (g++), also compiling the benchmark program, and the
# sanitizer build with clang when it is there.
sanitize_compiler=()
if command -v clang++ >/dev/null 2>&1; then
    sanitize_compiler=(-DCMAKE_CXX_COMPILER=clang++)
fi

mkdir -p build
# The web page is built, and tested in headless Chromium (label web) by the normal build,
# when its tools are installed (scripts/deps.sh web); otherwise it is left out.
web_options=()
if [ $web_tools = yes ] && command -v em++ >/dev/null 2>&1 &&
    command -v chromium >/dev/null 2>&1 && [ -d build/web-node/node_modules/puppeteer-core ]; then
    echo "=== web build ==="
    if scripts/web-build.sh --no-deps; then
        web_options=(-DARDEVON_WEB_DIR="$root/build/web")
    else
        status=1
    fi
else
    echo "=== web build skipped (scripts/deps.sh web installs its tools) ==="
fi
suite normal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDEVON_BENCHMARKS=ON "${web_options[@]}"
suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDEVON_SANITIZE=ON "${sanitize_compiler[@]}"
suite nogl -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDEVON_GL=OFF

# Each loader's fuzz target for a short fixed budget; a longer run is scripts/fuzz.sh 600.
echo "=== fuzzing ==="
scripts/fuzz.sh 30 || status=1

if [ $status -eq 0 ]; then echo "All suites passed."; else echo "Some suites FAILED."; fi
exit $status
