#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when some are missing:
#   scripts/deps.sh run    to build and run the program
#   scripts/deps.sh test   to build and run the test suite (and the benchmarks, fuzzers)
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

case "${1:-run}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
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
[ ${#missing[@]} -eq 0 ] && exit 0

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
