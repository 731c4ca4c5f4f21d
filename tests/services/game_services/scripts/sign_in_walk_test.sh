#!/bin/sh
# The game played headless twice on one player's folder: the first session switches sound and
# music off and signs in from the options screen's leaderboard button; the second start finds
# the switches off and the player signed in without a dialog.
#   sign_in_walk_test.sh KESTRUNE KESTRUNE_STATE SCRIPTS_DIR
set -eu
game=$1
state=$2
scripts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "$1" >&2; exit 1; }

"$game" --headless --seed 3 --data-dir "$work/player" --script "$scripts/signed_in_session.txt"
grep -q '"SignInDialog"' sign_in.json || fail "the leaderboard button did not ask for a sign-in"
grep -q '"Player|\?"' sign_in.json || fail "the dialog did not offer a name"
grep -q '"Leaderboard"' leaderboard.json || fail "the leaderboard did not open after the sign-in"
if grep -q '"SignInDialog"' leaderboard.json; then fail "the sign-in dialog stayed"; fi
grep -q '"player": "Ada Lovelace"' player/game_services.json ||
    fail "the player's name was not kept in the folder"
grep -q '"signed_in": true' player/game_services.json || fail "the sign-in was not kept"

"$state" show --data-dir "$work/player" >first.txt
grep -q '^  isSound = False$' first.txt || fail "the sound switch was not stored"
grep -q '^  isBGM = False$' first.txt || fail "the music switch was not stored"

"$game" --headless --seed 4 --data-dir "$work/player" --script "$scripts/signed_in_next_start.txt"
grep -q '"Welcome back"' welcome.json || fail "the second start did not sign the player in"
grep -q '"Leaderboard"' leaderboard_again.json || fail "the ranking button did not open the board"
if grep -q '"SignInDialog"' leaderboard_again.json; then fail "a signed-in player was asked again"; fi
echo "the player stays signed in and the switches stay off"
