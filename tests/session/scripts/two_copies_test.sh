#!/bin/sh
# A game in auto-spin on a player's folder, and a second copy started on the same folder: the
# second says the folder is in use and ends without touching it, the support tool refuses to
# write the record file under the running game, SIGTERM ends the first promptly, and every
# credit of its session is accounted for (the start, the wins, the stakes of the spins stored).
#   two_copies_test.sh KESTRUNE KESTRUNE_STATE SCRIPTS_DIR
set -eu
game=$1
state=$2
scripts=$3
work=$(mktemp -d)
first=
cleanup() {
    if [ -n "$first" ]; then kill -KILL "$first" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
START=2500
STAKE=50  # the lowest bet on a one-machine theme
fail() { echo "$1" >&2; exit 1; }
stored() { "$state" show --data-dir "$work/player" 2>/dev/null | sed -n "s/^  $1 = //p"; }

"$game" --headless --seed 5 --data-dir "$work/player" --theme triple \
    --script "$scripts/auto_spin.txt" 2>first.err &
first=$!
tries=0
until [ "$(stored SpinCount)" -gt 3 ] 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || fail "the first game did not start spinning"
    sleep 0.1
done

if "$game" --headless --seed 6 --data-dir "$work/player" 2>second.err; then
    fail "a second copy started on a folder in use"
fi
grep -q "already running on the player's folder" second.err ||
    fail "the second copy did not say why it ended: $(cat second.err)"

if "$state" write-record "$work/player/playerinfo.dat" --credit 1 --vip 0 2>tool.err; then
    fail "the support tool wrote the record file under a running game"
fi
grep -q "a game is running on" tool.err || fail "the tool did not say why: $(cat tool.err)"

kill -TERM "$first"
waited=0
while kill -0 "$first" 2>/dev/null; do
    waited=$((waited + 1))
    [ "$waited" -lt 50 ] || fail "the game went on for 5 s after SIGTERM"
    sleep 0.1
done
status=0
wait "$first" || status=$?
first=
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"
grep -q "stopped by SIGTERM" first.err || fail "the game did not say it was stopped"

# The next start pays a spin the signal left between its stake and its result.
"$game" --headless --seed 7 --data-dir "$work/player" 2>/dev/null
spins=$(stored SpinCount)
won=$(stored WinAll)
credit=$("$state" show --data-dir "$work/player" | sed -n 's/^credits: //p')
[ "$(stored PendingSpin)" = "" ] || fail "a spin is still pending"
expected=$((START + won - spins * STAKE))
[ "$credit" -eq "$expected" ] ||
    fail "$credit credits after $spins spins that won $won; $expected expected"
echo "the first game played $spins spins; the second copy and the tool were refused"
