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
# KESTRUNE_JOBS caps the parallel builds and tests (default: every core).
jobs=${KESTRUNE_JOBS:-$(nproc)}

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

# The web build played in a real browser (tests/web/run.sh): headless Chromium here, Firefox ESR
# too with KESTRUNE_WEB_BROWSERS="chromium firefox". Its libraries are built once into a cache
# outside the clone (~/.cache/kestrune-web). KESTRUNE_WEB=0 leaves the stage out.
if [[ ${KESTRUNE_WEB:-1} != 0 ]]; then
    KESTRUNE_WEB_JOBS=$jobs KESTRUNE_WEB_BROWSERS=${KESTRUNE_WEB_BROWSERS:-chromium} tests/web/run.sh
fi

# Fuzzers need clang's libFuzzer; each runs for KESTRUNE_FUZZ_SECONDS (default 20), starting
# from its seed inputs in fuzz/corpus/<name> (fuzz_<name>), copied so the run adds its finds to
# a temporary folder and not to the repository. Any sanitizer report, crash, leak or input that
# takes longer than KESTRUNE_FUZZ_TIMEOUT seconds (default 10) fails the stage.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
seconds=${KESTRUNE_FUZZ_SECONDS:-20}
timeout=${KESTRUNE_FUZZ_TIMEOUT:-10}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
shopt -s nullglob
for fuzzer in build/fuzz/bin/fuzz_*; do
    name=$(basename "$fuzzer")
    corpus=$(mktemp -d)
    if [[ -d fuzz/corpus/${name#fuzz_} ]]; then
        cp -R "fuzz/corpus/${name#fuzz_}/." "$corpus"
    else
        echo "note: no seed inputs in fuzz/corpus/${name#fuzz_}"
    fi
    echo "== $name for ${seconds}s from $(find "$corpus" -type f | wc -l) seeds"
    "$fuzzer" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=0 \
        -artifact_prefix="$corpus.crash-" "$corpus" 2>"$corpus.log" \
        || { tail -n 40 "$corpus.log"; echo "the input is kept in $corpus.crash-*"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
done
echo "all tests passed"
