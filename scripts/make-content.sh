#!/usr/bin/env bash
# Regenerates the shipped cities (maps/) and images (gfx/) with the project's own tools,
# with the exact arguments used for the committed files.
#   scripts/make-content.sh                 builds the tools in build/content-tools first
#   scripts/make-content.sh BUILD [ROOT]    uses the tools already built in BUILD and writes
#                                           ROOT/maps and ROOT/gfx (ROOT: the repository)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$1
else
    build="$repo/build/content-tools"
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDEVON_TESTS=OFF >/dev/null
    cmake --build "$build" --target ardevon-citygen ardevon-skygen -j "$(nproc)" >/dev/null
fi
root=${2:-$repo}
mkdir -p "$root/maps" "$root/gfx"

citygen="$build/ardevon-citygen"
"$citygen" --width 24 --height 24 --seed 4 --name small --out "$root/maps"
"$citygen" --width 64 --height 64 --seed 12 --name medium --out "$root/maps"
"$citygen" --width 255 --height 255 --seed 2 --name big --out "$root/maps"
"$build/ardevon-skygen" --out "$root/gfx"
