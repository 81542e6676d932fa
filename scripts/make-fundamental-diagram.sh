#!/usr/bin/env bash
# Remakes the README's fundamental diagram (docs/pictures/fundamental-diagram.png) and its
# table with ardevon-sweep: the shipped cities at 2-70 % of road cells, both junction rule
# sets, three seeds, 20 000 frames (eleven simulated minutes) a run, on every core.
#   scripts/make-fundamental-diagram.sh          builds the tools in build/pictures first
#   scripts/make-fundamental-diagram.sh BUILD    uses the tools already built in BUILD
# The runs are kept in BUILD/fundamental-diagram, so a second call only redraws.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build="$repo/build/pictures"
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DARDEVON_TESTS=OFF >/dev/null
    cmake --build "$build" --target ardevon-sim ardevon-sweep -j "$(nproc)" >/dev/null
fi
out="$repo/docs/pictures"
mkdir -p "$out"

(cd "$repo" && "$build/ardevon-sweep" small medium big \
    --densities 0.02,0.05,0.1,0.2,0.3,0.4,0.5,0.6,0.7 --seeds 3 --rules default,design \
    --frames 20000 --out "$build/fundamental-diagram")
cp "$build/fundamental-diagram/fundamental-diagram.png" "$out/fundamental-diagram.png"
cp "$build/fundamental-diagram/summary.csv" "$out/fundamental-diagram.csv"
echo "docs/pictures/fundamental-diagram.png"
echo "docs/pictures/fundamental-diagram.csv"
