#!/usr/bin/env bash
# Builds the release build and its Debian package, build/release/kestrune_<version>-1_<arch>.deb,
# and prints the package's control data with its dependencies. Install it with
# `sudo apt install ./build/release/kestrune_<version>-1_<arch>.deb`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB)
deb=$(ls -t build/release/kestrune_*.deb | head -n 1)
dpkg-deb --info "$deb"
echo "$deb"
