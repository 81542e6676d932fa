#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Ardevon from the repository
# root, where maps/ and gfx/ live. Usage: ./run.sh [city]
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DARDEVON_TESTS=OFF >/dev/null
cmake --build build/release --target ardevon -j "$(nproc)"
exec build/release/ardevon "$@"
