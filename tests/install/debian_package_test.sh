#!/usr/bin/env bash
# Builds the Debian package of a finished build and checks it: its dependencies name the Debian
# package of every library the programs link and the fonts the asset set links to, and
# it holds the programs, the asset set, the menu entry, the icons, the metainfo and the manual
# pages under /usr.
# Usage: debian_package_test.sh BUILD_DIR CPACK APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
cpack=$2
app_id=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
debs=("$scratch"/kestrune_*.deb)
[[ -f ${debs[0]} ]] || { cat "$scratch/cpack.log"; echo "FAIL: cpack made no kestrune_*.deb" >&2; exit 1; }
deb=${debs[0]}
dpkg-deb --info "$deb"

[[ $(dpkg-deb --field "$deb" Package) == kestrune ]] || fail "the package is not named kestrune"
[[ $(dpkg-deb --field "$deb" Section) == games ]] || fail "the package is not in the games section"
# One dependency a line, without version constraints or alternatives.
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/[(|].*//; s/ //g')
depends_on() { grep -qx "$1" <<<"$depends"; }
# Each library a packaged program links comes from a Debian package the package depends on.
dpkg-deb -x "$deb" "$scratch/root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for program in "$scratch"/root/usr/games/*; do
    for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
        if [[ -z $owner ]]; then
            fail "no Debian package holds $library, which $(basename "$program") links"
        elif ! depends_on "$owner"; then
            fail "Depends lacks $owner, the package of $library that $(basename "$program") links"
        fi
    done
done
# A font the set links to comes from a Debian font package the package depends on.
while read -r link; do
    target=$(readlink "$link")
    # A relative link, read from where it lies once installed.
    [[ $target == /* ]] || target=$(realpath -m "$(dirname "${link#"$scratch/root"}")/$target")
    owner=$(dpkg -S "$target" 2>/dev/null | head -n 1 | cut -d: -f1)
    if [[ -z $owner ]]; then
        fail "no Debian package holds $target, the font ${link#"$scratch/root"} links to"
    elif ! depends_on "$owner"; then
        fail "Depends lacks $owner, the package of the font ${link#"$scratch/root"}"
    fi
done < <(find "$scratch/root/usr/share/kestrune" -type l)
# What the programs link today.
# (the simulator draws its plots with cairo; the web requests go through curl, loaded when first used;
# the mixer and the D-Bus library are loaded as the game starts and at its first notification,
# the picture library at the first picture that is not the baker's).
for package in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
    libsodium23 libsqlite3-0 libcairo2 libcurl4 libglib2.0-0; do
    depends_on "$package" || fail "Depends lacks $package"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/games/kestrune ./usr/games/kestrune-sim ./usr/games/kestrune-state \
    ./usr/share/doc/kestrune/copyright ./usr/share/doc/kestrune/changelog.Debian.gz \
    ./usr/share/kestrune/manifest.json ./usr/share/kestrune/Fonts/Fallback.ttf \
    ./usr/share/applications/$app_id.desktop \
    ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/$app_id.png \
    ./usr/share/man/man1/kestrune.1.gz; do
    grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
! grep -q -- '^./usr/games/kestrune-bake$' <<<"$contents" || fail "the package carries the baker"
! grep -q -- 'CMakeFiles\|cmake_install' <<<"$contents" || fail "the package carries CMake's own files"

# Debian's own checks: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
        { cat "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }
else
    fail "lintian is not installed (scripts/deps.sh installs it)"
fi

if ((failures > 0)); then
    echo "$failures checks of the Debian package failed" >&2
    exit 1
fi
echo "Debian package $(basename "$deb"): every check passed"
