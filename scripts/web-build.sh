#!/usr/bin/env bash
# Builds Ardevon for a web page with Debian's emscripten and writes a static folder,
# build/web/, that any web server can host: index.html (the page), page.js, bench.html
# (the benchmark page), ardevon.js and ardevon.wasm (the program), ardevon.data.gz (the
# cities and images, gzip-compressed; the page unpacks it) and cities.json (the picker's
# list). Usage: scripts/web-build.sh [--no-deps]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = "--no-deps" ] || scripts/deps.sh web-build
# Debian's emscripten finds its node modules (acorn) only there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p build
if ! emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DARDEVON_TESTS=OFF \
    >build/web-cmake.configure.log 2>&1; then
    cat build/web-cmake.configure.log >&2
    exit 1
fi
if ! cmake --build build/web-cmake --target ardevon -j "$(nproc)" >build/web-cmake.build.log 2>&1; then
    grep -E -A3 "error" build/web-cmake.build.log | head -60 >&2
    exit 1
fi
out=build/web
rm -rf "$out.new"
mkdir -p "$out.new"
cp build/web-cmake/web/ardevon.js build/web-cmake/web/ardevon.wasm "$out.new/"
gzip -9 -n -c build/web-cmake/web/ardevon.data >"$out.new/ardevon.data.gz"
cp web/index.html web/page.js web/bench.html web/bench.js "$out.new/"
# The picker's cities: the three shipped ones by size, then any other in maps/.
names=()
for city in maps/small.city maps/medium.city maps/big.city maps/*.city; do
    name=$(basename "$city" .city)
    [ -f "$city" ] || continue
    [[ " ${names[*]} " == *" \"$name\" "* ]] && continue
    names+=("\"$name\"")
done
(IFS=,; echo "[${names[*]}]") >"$out.new/cities.json"
rm -rf "$out"
mv "$out.new" "$out"
echo "Web build in $out: $(du -k "$out/ardevon.wasm" | cut -f1) KB wasm," \
    "$(du -k "$out/ardevon.js" | cut -f1) KB script, $(du -k "$out/ardevon.data.gz" | cut -f1) KB data"
