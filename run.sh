#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Ardevon from the repository
# root, where maps/ and gfx/ live. Usage: ./run.sh [city]
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
mkdir -p build
if ! cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DARDEVON_TESTS=OFF \
    >build/release.configure.log 2>&1; then
    cat build/release.configure.log >&2
    exit 1
fi
cmake --build build/release --target ardevon -j "$(nproc)"
exec build/release/ardevon "$@"
