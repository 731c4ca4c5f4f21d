#!/usr/bin/env bash
# scripts/deps.sh against a pretend Debian: dpkg-query, apt-get, sudo and id are stand-ins on
# PATH that read what is "installed" and what apt "would remove" from files, and record every
# apt-get call. Checks that the script never lets apt remove anything, picks the JACK
# development package that keeps the installed JACK library, installs only the game's packages
# with --game, and says plainly when sudo is not allowed.
# Usage: deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir -p "$scratch/bin" "$scratch/scripts"
cp "$source_dir/scripts/deps.sh" "$scratch/scripts/"
printf '# packages\ngame-a\ngame-b\ntest-c tests\n' >"$scratch/scripts/packages.txt"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg=${!#}
grep -qx "$pkg" "$FAKE/installed" && echo 'install ok installed' || exit 1
STUB
cat >"$scratch/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE/calls"
if [[ $1 == -s ]]; then
    echo "NOTE: This is only a simulation!"
    [[ -f $FAKE/removes ]] && sed 's/^/Remv /; s/$/ [1.0]/' "$FAKE/removes"
    echo "Inst something (1.0 Debian:12)"
fi
exit 0
STUB
cat >"$scratch/bin/sudo" <<'STUB'
#!/usr/bin/env bash
if [[ $1 == -v ]]; then
    [[ -f $FAKE/sudo_denied ]] && { echo "Sorry, user may not run sudo." >&2; exit 1; }
    exit 0
fi
"$@"
STUB
cat >"$scratch/bin/id" <<'STUB'
#!/usr/bin/env bash
case "$1" in -u) cat "$FAKE/uid" ;; -un) echo player ;; esac
STUB
chmod +x "$scratch/bin/"*

# run NAME [deps.sh arguments...]: a fresh pretend machine set up by the caller's files.
run() {
    local name=$1
    shift
    export FAKE=$scratch/$name
    set +e
    PATH="$scratch/bin:$PATH" bash "$scratch/scripts/deps.sh" "$@" >"$FAKE/out" 2>&1
    echo $? >"$FAKE/status"
    set -e
}
machine() {
    mkdir -p "$scratch/$1"
    : >"$scratch/$1/calls"
    echo "${2:-0}" >"$scratch/$1/uid"
    printf '%s\n' "${@:3}" >"$scratch/$1/installed"
}
calls() { cat "$scratch/$1/calls"; }
status() { cat "$scratch/$1/status"; }

# A minimal Debian with the JACK 2 library: its development package is named, and with --game
# the test packages are left out.
machine jackd2 0 libjack-jackd2-0
run jackd2 --game
[[ $(status jackd2) == 0 ]] || fail "jackd2: deps.sh failed: $(cat "$scratch/jackd2/out")"
grep -q -- '--no-remove game-a game-b libjack-jackd2-dev$' <(calls jackd2) ||
    fail "jackd2: not installed as game-a game-b libjack-jackd2-dev with --no-remove: $(calls jackd2)"
grep -q 'test-c' <(calls jackd2) && fail "jackd2: --game installed a test package"

# The JACK 1 library installed: its own development package; everything without --game.
machine jack1 0 libjack0 game-a
run jack1
grep -q -- 'install .*game-b test-c libjack-dev$' <(calls jack1) ||
    fail "jack1: expected game-b test-c libjack-dev: $(calls jack1)"

# apt would remove a package: nothing is installed and the package is named.
machine removal 0 libjack-jackd2-dev
printf 'jackd2\n' >"$scratch/removal/removes"
run removal
[[ $(status removal) != 0 ]] || fail "removal: deps.sh went on although apt would remove jackd2"
grep -q 'jackd2' "$scratch/removal/out" || fail "removal: the message does not name jackd2"
grep -q '^apt-get install' <(calls removal) && fail "removal: apt-get install ran anyway"

# Not root, and sudo refuses: a clear message and no apt-get at all.
machine denied 1000 libjack-jackd2-dev
touch "$scratch/denied/sudo_denied"
run denied
[[ $(status denied) != 0 ]] || fail "denied: deps.sh succeeded without sudo"
grep -q 'sudo is not allowed for player' "$scratch/denied/out" ||
    fail "denied: no clear message: $(cat "$scratch/denied/out")"
[[ -s $scratch/denied/calls ]] && fail "denied: apt-get ran: $(calls denied)"

# Everything there: nothing to do, apt is not even asked.
machine done 0 game-a game-b test-c libjack-jackd2-dev
run done
[[ $(status done) == 0 && ! -s $scratch/done/calls ]] || fail "done: apt-get was called"

if ((failures > 0)); then
    echo "$failures checks of scripts/deps.sh failed" >&2
    exit 1
fi
echo "scripts/deps.sh: every check passed"
