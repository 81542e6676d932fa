#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when some are missing:
#   scripts/deps.sh run    to build and run the program
#   scripts/deps.sh test   to build and run the test suite
# As root it uses apt-get, otherwise sudo when that works without a password; when neither
# can, it prints the packages to install and fails.
set -euo pipefail

run_packages=(cmake g++ make freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri)
test_packages=("${run_packages[@]}" clang libclang-rt-14-dev libgtest-dev libgmock-dev
    libbenchmark-dev xvfb xauth xdotool x11-apps imagemagick)

case "${1:-run}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
*) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    apt_get=(sudo -n apt-get)
else
    echo "Cannot install packages (not root, no sudo). Please run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq "${missing[@]}"
