#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Ardevon from the repository
# root, where maps/ and gfx/ live. Usage: ./run.sh [city]
#
# ./run.sh --web [city] builds the web page instead (scripts/web-build.sh) and serves it on
# 127.0.0.1, printing the address to open; Ctrl-C stops the server.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
    shift
    scripts/deps.sh web-build
    scripts/web-build.sh --no-deps
    port=${ARDEVON_WEB_PORT:-8037}
    query=""
    [ $# -gt 0 ] && query="?city=$1"
    echo "Ardevon is at http://127.0.0.1:$port/index.html$query (Ctrl-C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
scripts/deps.sh run
mkdir -p build
if ! cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DARDEVON_TESTS=OFF \
    >build/release.configure.log 2>&1; then
    cat build/release.configure.log >&2
    exit 1
fi
cmake --build build/release --target ardevon -j "$(nproc)"
exec build/release/ardevon "$@"
