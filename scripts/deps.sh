#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, and never removes or
# replaces one the machine already has.
#   scripts/deps.sh          everything: the game, its tests, the fuzzers and the package checks
#   scripts/deps.sh --game   only what building and running the game needs (scripts/play.sh)
# packages.txt holds one package a line; a line ending in "tests" is needed only by the tests,
# the fuzzers or the package checks.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

want=all
case "${1:-}" in
    "") ;;
    --game) want=game ;;
    *) echo "usage: scripts/deps.sh [--game]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
while read -r pkg role _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    [[ $want == game && $role == tests ]] && continue
    installed "$pkg" || missing+=("$pkg")
done <"$here/packages.txt"

# SDL2_mixer's development files pull in a JACK development package, and apt's first choice
# (libjack-dev) replaces the JACK library of the JACK 2 server (libjack-jackd2-0) that most
# desktops have. Name the development package that goes with the library already installed.
if ! installed libjack-dev && ! installed libjack-jackd2-dev; then
    if installed libjack0; then
        missing+=(libjack-dev)
    else
        missing+=(libjack-jackd2-dev)
    fi
fi

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing Debian packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "These packages are missing and sudo is not installed: run as root" \
            "'apt-get install ${missing[*]}', then start again." >&2
        exit 1
    fi
    if ! sudo -v; then
        echo "sudo is not allowed for $(id -un) here: ask someone who may install packages to" \
            "run 'apt-get install ${missing[*]}', then start again." >&2
        exit 1
    fi
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update

# A dry run first: if apt would remove (or replace, which is a removal too) any installed
# package to make room, stop and say which, before anything is changed.
plan=$(apt-get -s install --no-install-recommends "${missing[@]}")
removals=$(sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$plan")
if [[ -n $removals ]]; then
    echo "Stopped: installing ${missing[*]} would remove these installed packages:" >&2
    sed 's/^/  /' <<<"$removals" >&2
    echo "Nothing was changed. Install the packages by hand, choosing alternatives that keep" \
        "them, then start again." >&2
    exit 1
fi
# --no-remove: apt stops rather than remove anything, should the plan change in between.
"${sudo[@]}" apt-get install -y --no-install-recommends --no-remove "${missing[@]}"
