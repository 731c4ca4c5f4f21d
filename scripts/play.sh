#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game.
# Only the game and its baked asset set are built (build/release, without the tests); the test
# command, scripts/test.sh, builds and runs the rest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
echo "play: checking the Debian packages the game needs"
scripts/deps.sh --game
echo "play: configuring build/release"
log=build/release/play-build.log
mkdir -p build/release
cmake --preset release -DKESTRUNE_TESTS=OFF >"$log" 2>&1 || { cat "$log"; exit 1; }
echo "play: building the game and its pictures, sounds and fonts (the first time takes a while)"
cmake --build --preset release -j "${KESTRUNE_JOBS:-$(nproc)}" --target kestrune kestrune_assets >>"$log" 2>&1 ||
    { tail -n 60 "$log"; echo "play: the build failed; the whole log is $log" >&2; exit 1; }
echo "play: starting Kestrune"
exec build/release/bin/kestrune "$@"
