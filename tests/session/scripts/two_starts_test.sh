#!/bin/sh
# Runs a first session headless on a fresh player's folder, starts the game again on it, and
# checks that the credits, the VIP points, the bet, the lobby page and the daily streak are
# what the first session left, and that the second start offered no bonus again.
#   two_starts_test.sh KESTRUNE KESTRUNE_STATE SCRIPTS_DIR
set -eu
game=$1
state=$2
scripts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$game" --headless --seed 11 --data-dir "$work/player" --script "$scripts/first_session.txt"
"$state" show --data-dir "$work/player" >first.txt
"$game" --headless --seed 12 --data-dir "$work/player" --script "$scripts/next_start.txt"
"$state" show --data-dir "$work/player" >second.txt

kept() { grep -E '^(credits|vip points|  (Credit|VIP|BetIndex|ThemeIndex|Day)) ' "$1" || true; }
kept first.txt >first_kept.txt
kept second.txt >second_kept.txt
if ! diff first_kept.txt second_kept.txt; then
    echo "the second start does not show what the first session kept" >&2
    exit 1
fi
grep -q '^credits: 3000$' first.txt || { echo "the daily bonus was not paid once" >&2; cat first.txt >&2; exit 1; }
grep -q '^  Day = 1$' second.txt || { echo "the streak was not kept" >&2; exit 1; }
grep -q '^  OpenCount = 2$' second.txt || { echo "the starts were not counted" >&2; exit 1; }
# The lobby of the second start shows the kept credits and no daily dialog.
grep -q '"3,000"' next_start.json || { echo "the lobby does not show the kept credits" >&2; exit 1; }
if grep -q '"DailyBonus"' next_start.json; then
    echo "the daily bonus was offered twice" >&2
    exit 1
fi
echo "two starts agree"
