#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when some are missing:
#   scripts/deps.sh run    to build and run the program
#   scripts/deps.sh test   to build and run the test suite (and the benchmarks, fuzzers)
#   scripts/deps.sh web-build  to build the web page (emscripten)
#   scripts/deps.sh web    to build, serve and test it: also Chromium, node, and npm's
#                          puppeteer-core in build/web-node (driving the system's Chromium)
# As root it uses apt-get, otherwise sudo when that works without a password; when neither
# can, it prints the packages to install and fails.
#
# "a|b" stands for packages that serve alike (names differ between Debian releases): any one
# installed is enough, and the first that the archive offers is installed.
set -euo pipefail

# gnuplot draws ardevon-sweep's fundamental diagram; GNU parallel runs its printed jobs.
run_packages=(cmake g++ make "libglut-dev|freeglut3-dev" libglu1-mesa-dev libgl1-mesa-dri
    libcli11-dev libpng-dev libegl-dev libegl-mesa0 libx11-dev gnuplot-nox)
test_packages=("${run_packages[@]}" libgtest-dev xvfb xauth xdotool imagemagick x11-apps
    clang clang-format libclang-rt-dev libbenchmark-dev parallel)

web_build_packages=(emscripten python3 libcli11-dev)
web_packages=("${web_build_packages[@]}" chromium nodejs)
# The web tests take puppeteer-core from npm, which Debian packages apart from nodejs and
# other builds of nodejs hold inside (installing Debian's beside them would clash).
command -v npm >/dev/null 2>&1 || web_packages+=(npm)

case "${1:-run}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
web-build) wanted=("${web_build_packages[@]}") ;;
web) wanted=("${web_packages[@]}") ;;
*)
    echo "usage: $0 run|test|web-build|web" >&2
    exit 2
    ;;
esac

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for entry in "${wanted[@]}"; do
    IFS='|' read -r -a choices <<<"$entry"
    found=no
    for package in "${choices[@]}"; do
        if installed "$package"; then
            found=yes
            break
        fi
    done
    [ $found = yes ] || missing+=("$entry")
done
# The web tests' browser driver, from npm, into a folder of the project's build tree.
puppeteer() {
    [ "${1}" = web ] || return 0
    local folder=build/web-node
    [ -d "$folder/node_modules/puppeteer-core" ] && return 0
    if ! command -v npm >/dev/null 2>&1; then
        echo "npm is missing: apt-get install npm, then run $0 web again" >&2
        return 1
    fi
    mkdir -p "$folder"
    echo "Installing puppeteer-core into $folder"
    (cd "$folder" && npm install --no-audit --no-fund --loglevel=error puppeteer-core)
}

if [ ${#missing[@]} -eq 0 ]; then
    cd "$(dirname "$0")/.." && puppeteer "${1:-run}"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    apt_get=(sudo -n apt-get)
else
    names=()
    for entry in "${missing[@]}"; do names+=("${entry%%|*}"); done
    echo "Some packages are missing and cannot be installed here (not root, no sudo)." >&2
    echo "Please run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${names[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq

# The first of each set of alternatives that the archive has a version of.
to_install=()
for entry in "${missing[@]}"; do
    IFS='|' read -r -a choices <<<"$entry"
    pick=${choices[0]}
    for package in "${choices[@]}"; do
        if apt-cache policy "$package" 2>/dev/null | grep -q "Candidate: [^(]"; then
            pick=$package
            break
        fi
    done
    to_install+=("$pick")
done
echo "Installing: ${to_install[*]}"
"${apt_get[@]}" install -y -qq "${to_install[@]}"
cd "$(dirname "$0")/.." && puppeteer "${1:-run}"
