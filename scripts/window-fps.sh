#!/usr/bin/env bash
# Measures the frame rate that the program's own HUD line shows in its real window, as a
# person would read it: for each camera of a city it starts the program in a 640 x 480
# window on a virtual X server, turns the frame-rate line on, picks the camera, lets the
# view settle and reads the line from screenshots of the window (the glyphs matched
# against the toolkit font in gfx/font-8x13.tga).
#
#   scripts/window-fps.sh [--cores LIST] [--threads N] [--binary PATH] CITY VEHICLES
#
# --cores pins the X server and the program to those cores (as `taskset -c` does) and
# --threads sets the software renderer's rasterising threads (LP_NUM_THREADS): e.g.
# `--cores 0,1 --threads 2` runs as on a two-core machine. Prints one line per camera:
# the camera, then five readings taken a second apart.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cores=""
threads=""
binary=build/normal/ardevon
while [ $# -gt 0 ]; do
    case $1 in
    --cores) cores=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: $0 [--cores LIST] [--threads N] [--binary PATH] CITY VEHICLES" >&2
    exit 2
fi
city=$1
vehicles=$2
for tool in Xvfb xdotool import python3 taskset; do
    if ! command -v $tool >/dev/null; then
        echo "$tool is missing (scripts/deps.sh test installs it)" >&2
        exit 1
    fi
done
binary=$(realpath "$binary")
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

work=$(mktemp -d)
ln -s "$root/maps" "$work/maps"
ln -s "$root/gfx" "$work/gfx"
server=""
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$work"' EXIT
display=:$((300 + RANDOM % 300))
"${pin[@]}" Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
server=$!
sleep 1
export DISPLAY=$display
if [ -n "$threads" ]; then export LP_NUM_THREADS=$threads; fi

# Reads "NN fps" at the frame-rate line's place: 67 pixels from the right edge, its
# baseline 15 pixels from the top, white on the HUD's backdrop.
read_fps() { # screenshot.ppm
    python3 - "$1" "$root/gfx/font-8x13.tga" <<'EOF'
import sys
def ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]
w, h, rgb = ppm(sys.argv[1])
font = open(sys.argv[2], 'rb').read()
fw, fh = font[12] | font[13] << 8, font[14] | font[15] << 8
pixels = font[18:]
def glyph(c):  # rows from the top of the cell; the file is bottom row first
    i = ord(c) - 32
    return [[pixels[(fh - 1 - r) * fw + i * 8 + x] > 0 for x in range(8)] for r in range(fh)]
glyphs = {c: glyph(c) for c in '0123456789 fps'}
baseline = 14  # in window rows from the top
top = baseline - (fh - 1 - 3)
def cell(x0):
    return [[all(rgb[((top + r) * w + x0 + x) * 3 + k] == 255 for k in range(3))
             for x in range(8)] for r in range(fh)]
text = ''
for i in range(7):
    seen = cell(w - 67 + 8 * i)
    match = [c for c, g in glyphs.items() if g == seen]
    text += match[0] if match else '?'
print(text.replace(' fps', '').strip())
EOF
}

# The keys from the start-up camera (Free): c goes on to Third person, Iso, Fixed 1 to 4.
cameras=("Free:" "Third person:c" "Iso:c c" "Fixed 1:c c c" "Fixed 2:c c c c"
    "Fixed 3:c c c c c" "Fixed 4:c c c c c c")
for entry in "${cameras[@]}"; do
    name=${entry%%:*}
    keys=${entry#*:}
    (cd "$work" && exec "${pin[@]}" "$binary" "$city" --vehicles "$vehicles" --window --quiet \
        </dev/null >/dev/null 2>&1) &
    program=$!
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "^Ardevon" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    if [ -z "$window" ]; then
        echo "$name: no window"
        kill $program 2>/dev/null || true
        continue
    fi
    sleep 2
    xdotool windowfocus --sync "$window"
    xdotool key --delay 200 f $keys
    sleep 4
    readings=""
    for _ in 1 2 3 4 5; do
        import -window "$window" -depth 8 "$work/shot.ppm"
        readings+=" $(read_fps "$work/shot.ppm")"
        sleep 1
    done
    echo "$name:$readings"
    xdotool key Escape
    wait $program || true
done
