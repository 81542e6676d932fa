#!/usr/bin/env bash
# Remakes the README's pictures (docs/pictures/) with ardevon-render, no display needed:
# each shipped city with its traffic after ten simulated seconds, and a third-person view.
#   scripts/make-pictures.sh          builds ardevon-render in build/pictures first
#   scripts/make-pictures.sh BUILD    uses the ardevon-render already built in BUILD
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -ge 1 ]; then
    build=$1
else
    build="$repo/build/pictures"
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DARDEVON_TESTS=OFF >/dev/null
    cmake --build "$build" --target ardevon-render -j "$(nproc)" >/dev/null
fi
out="$repo/docs/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# picture NAME CITY CAMERA VEHICLES: frame 300 (ten seconds at 30 fps), 480 x 360.
picture() {
    (cd "$repo" && "$build/ardevon-render" "$2" --camera "$3" --vehicles "$4" --seed 1 \
        --frames 301 --every 300 --size 480x360 --out "$work/$1" >/dev/null)
    cp "$work/$1/$2-000300.png" "$out/$1.png"
    echo "docs/pictures/$1.png"
}

picture small small "Fixed 1" 40
picture medium medium "Iso" 300
picture big big "Fixed 1" 1000
picture third-person medium "Third person" 300
