#!/usr/bin/env bash
# Builds the release build and its Debian package, build/release/kestrune_<version>-1_<arch>.deb,
# and prints the package's control data with its dependencies. Install it with
# `sudo apt install ./build/release/kestrune_<version>-1_<arch>.deb`. Also takes the screenshot
# the metainfo shows (build/release/screenshots/reels.png), for the game's web page.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/release/screenshots
printf 'wait 2\nscreenshot build/release/screenshots/reels.png\n' >"$scratch/shot.txt"
build/release/bin/kestrune --headless --seed 7 --reels x5 --data-dir "$scratch/data" \
    --script "$scratch/shot.txt"

deb=$(ls -t build/release/kestrune_*.deb | head -n 1)
dpkg-deb --info "$deb"
echo "$deb"
