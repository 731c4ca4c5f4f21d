#!/bin/sh
# Runs a first session headless on a fresh player's folder, starts the game again on it, and
# checks that the credits, the VIP points, the bet, the lobby page and the daily streak are
# what the first session left, that every credit is accounted for, and that the second start
# offered no bonus again.
#   two_starts_test.sh KESTRUNE KESTRUNE_STATE SCRIPTS_DIR
set -eu
game=$1
state=$2
scripts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The session's figures: the daily bonus of a first start, twenty spins at the second bet of the
# ladder, and the hourly bonus.
DAILY=500
START=2500
SPINS=20
BET=100
HOURLY=500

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
stored() { sed -n "s/^  $1 = //p" first.txt; }
fail() { echo "$1" >&2; cat first.txt >&2; exit 1; }
[ "$(stored SpinCount)" = "$SPINS" ] || fail "the session did not play $SPINS spins"
[ "$(stored BetIndex)" = 1 ] || fail "the bet was not kept"
[ "$(stored ThemeIndex)" = 2 ] || fail "the machine played was not kept"
won=$(stored WinAll)
credits=$((START + DAILY - SPINS * BET + won + HOURLY))
grep -q "^credits: $credits\$" first.txt ||
    fail "credits are not the start, the bonuses, less the stakes, plus the wins ($credits)"
grep -q '^  Day = 1$' second.txt || { echo "the streak was not kept" >&2; exit 1; }
grep -q '^  OpenCount = 2$' second.txt || { echo "the starts were not counted" >&2; exit 1; }
# The lobby of the second start shows the kept credits and no daily dialog.
shown=$(echo "$credits" | sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta')
grep -q "\"$shown\"" next_start.json ||
    { echo "the lobby does not show the kept credits ($shown)" >&2; exit 1; }
if grep -q '"DailyBonus"' next_start.json; then
    echo "the daily bonus was offered twice" >&2
    exit 1
fi
echo "two starts agree"
