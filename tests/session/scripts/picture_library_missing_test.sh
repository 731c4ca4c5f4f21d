#!/bin/sh
# Starts the game headless with its picture library broken in two ways (a file that is no
# library, a library without the picture functions) and checks that each start runs, says in
# one line what is missing, and writes no screenshot; and that with the real library the same
# screenshot is written.
#   picture_library_missing_test.sh KESTRUNE SCRIPTS_DIR
set -eu
game=$1
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
soname=libSDL2_image-2.0.so.0
fail() { echo "$1" >&2; cat err.txt >&2; exit 1; }

"$game" --headless --seed 1 --data-dir "$work/player" --script "$scripts/shot.txt" 2>err.txt ||
    fail "the screenshot is not written with the real picture library"
[ -s shot.png ] || fail "no screenshot with the real picture library"
rm shot.png

mkdir not_a_library no_functions
echo "not a library" >not_a_library/$soname
sdl=$(ldd "$game" | sed -n 's/.*libSDL2-2\.0\.so\.0 => \([^ ]*\).*/\1/p')
[ -n "$sdl" ] || { echo "the game does not name libSDL2-2.0.so.0" >&2; exit 1; }
ln -s "$sdl" no_functions/$soname
for case in "not_a_library:$soname could not be loaded: " "no_functions:$soname has no IMG_Init"; do
    folder=${case%%:*}
    line=${case#*:}
    status=0
    LD_LIBRARY_PATH="$work/$folder" "$game" --headless --seed 1 --data-dir "$work/player" \
        --script "$scripts/shot.txt" 2>err.txt || status=$?
    [ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "$folder: status $status, not a refused command"
    [ ! -e shot.png ] || fail "$folder: a screenshot was written"
    [ "$(grep -c "kestrune: pictures: $line" err.txt)" -eq 1 ] || fail "$folder: no one line \"$line\""
    grep -q "cannot write the screenshot shot.png" err.txt || fail "$folder: the script did not say so"
done
