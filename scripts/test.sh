#!/usr/bin/env bash
# Checks the format, builds everything and runs every test: unit and end-to-end tests
# (headless: SDL's dummy video and audio drivers, virtual clock), then each fuzz target for
# a short, bounded time. Exit status 0 only when all of it passed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh

# Every C++ file keeps the repository's format (checked in a git checkout).
if git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

# Fuzzers need clang's libFuzzer; each runs for KESTRUNE_FUZZ_SECONDS (default 20).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
seconds=${KESTRUNE_FUZZ_SECONDS:-20}
shopt -s nullglob
for fuzzer in build/fuzz/bin/fuzz_*; do
    corpus=$(mktemp -d)
    echo "== $(basename "$fuzzer") for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>"$corpus.log" \
        || { tail -n 40 "$corpus.log"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
done
echo "all tests passed"
