#!/usr/bin/env bash
# Installs a finished build into a temporary prefix and checks what a player and a desktop find
# there: the programs, the asset set with every file its manifest names, the icons at their
# sizes, a menu entry and metainfo that the desktop's validators accept, manual pages that list
# every flag of the programs' --help, and a game that starts from another folder without
# --assets and draws the same screen as the build tree's game.
# Usage: installed_game_test.sh BUILD_DIR APP_ID [CMAKE]
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
cmake=${3:-cmake}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
share=$prefix/share/kestrune
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Width and height from a PNG's header; nothing when the file is no PNG.
png_size() {
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || return 0
    local b
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; echo "FAIL: cmake --install" >&2; exit 1; }

# ---- files ----------------------------------------------------------------------------
for program in kestrune kestrune-sim kestrune-state; do
    [[ -x $prefix/games/$program ]] || fail "games/$program is not installed"
done
for doc in copyright changelog.Debian.gz; do
    [[ -f $prefix/share/doc/kestrune/$doc ]] || fail "share/doc/kestrune/$doc is not installed"
done
grep -q 'The Kestrune developers' "$prefix/share/doc/kestrune/copyright" ||
    fail "the copyright file does not name the game's copyright holder"
# Each font links to its Debian file by a relative path, which resolves where it is installed.
while read -r link; do
    [[ $(readlink "$link") != /* ]] || fail "${link#"$prefix/"} is an absolute link"
    [[ -e $link ]] || fail "${link#"$prefix/"} leads nowhere"
done < <(find "$share" -type l)
[[ -f $share/manifest.json ]] || fail "share/kestrune/manifest.json is not installed"
compgen -G "$share/Fonts/LICENSES/*.txt" >/dev/null || fail "no font licences in share/kestrune/Fonts/LICENSES"
[[ ! -e $share/CMakeFiles && ! -e $share/cmake_install.cmake ]] || fail "CMake's own files were installed with the assets"
# Every file the manifest names is there (a font may be a link to the system's font file).
missing=0
while read -r file; do
    [[ -e $share/$file ]] || { ((missing < 5)) && fail "share/kestrune/$file is missing"; missing=$((missing + 1)); }
done < <(grep -o '"file": *"[^"]*"' "$share/manifest.json" | sed 's/.*"\([^"]*\)"$/\1/')
((missing == 0)) || fail "$missing files of the manifest are missing"

# The sizes are those the baked set holds.
sizes=$(grep -o '"Images/emblem/[0-9]*"' "$share/manifest.json" | grep -o '[0-9]*' | sort -un)
[[ -n $sizes ]] || fail "the manifest holds no emblem sizes"
for size in $sizes; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if [[ ! -f $icon ]]; then
        fail "no ${size}x${size} icon"
    elif [[ $(png_size "$icon") != "${size}x${size}" ]]; then
        fail "the ${size}x${size} icon is $(png_size "$icon")"
    fi
done

# ---- menu entry and software centre ---------------------------------------------------------
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
for line in "Exec=kestrune" "Icon=$app_id" "StartupWMClass=$app_id"; do
    grep -qx "$line" "$desktop" || fail "the menu entry lacks $line"
done
grep -q '^Categories=.*Game;' "$desktop" || fail "the menu entry is not in the Game category"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q '<content_attribute id="money-gambling">' "$metainfo" ||
    fail "the content rating does not mention the gambling"
grep -q '<control>keyboard</control>' "$metainfo" || fail "the metainfo does not name keyboard control"
grep -q '<project_license>MIT' "$metainfo" || fail "the metainfo does not give the MIT licence"

# ---- manual pages: every long flag of the help, the subcommands' too ----------------------------
for program in kestrune kestrune-sim kestrune-state; do
    page=$prefix/share/man/man1/$program.1.gz
    if [[ ! -f $page ]]; then
        fail "no manual page for $program"
        continue
    fi
    text=$(gzip -dc "$page" | sed 's/\\-/-/g')
    grep -q "^\.TH \"\?${program^^}\"\? \"\?1" <<<"$text" || fail "$program.1 has no title line"
    # The help's own title line is not left standing before OPTIONS.
    sed -n '/^\.SH DESCRIPTION/,/^\.SH OPTIONS/p' <<<"$text" | grep -q '^Kestrune: ' &&
        fail "$program.1 repeats the help's title line before OPTIONS"
    help=$("$prefix/games/$program" --help)
    subcommands=$(sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$help")
    for sub in $subcommands; do
        help+=$'\n'$("$prefix/games/$program" "$sub" --help)
    done
    for flag in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
        grep -q -- "$flag" <<<"$text" || fail "$program.1 does not mention $flag"
    done
done

gzip -dc "$prefix/share/man/man1/kestrune.1.gz" | grep -q '^\.SH KEYS' ||
    fail "kestrune.1 has no KEYS section"

# ---- the installed game, started from elsewhere ---------------------------------------------
# No --assets and no KESTRUNE_ASSETS_DIR: the game finds share/kestrune from its own folder.
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
printf 'wait 2\nscreenshot %s\n' installed.png >installed.txt
printf 'wait 2\nscreenshot %s\n' build_tree.png >build_tree.txt
printf 'wait 2\nscreenshot %s\n' no_assets.png >no_assets.txt
play() {
    env -u KESTRUNE_ASSETS_DIR -u KESTRUNE_DATA_DIR "$@" --headless --seed 7 --reels x5 \
        --data-dir "$scratch/data"
}
play "$prefix/games/kestrune" --script installed.txt || fail "the installed game ended with $?"
play "$build/bin/kestrune" --script build_tree.txt || fail "the build tree's game ended with $?"
play "$prefix/games/kestrune" --assets "$scratch/nothing" --script no_assets.txt ||
    fail "the game without assets ended with $?"
if [[ ! -f installed.png ]]; then
    fail "the installed game took no screenshot"
else
    [[ $(png_size installed.png) == 640x1136 ]] || fail "the screenshot is $(png_size installed.png), not 640x1136"
    cmp -s installed.png build_tree.png || fail "the installed game draws otherwise than the build tree's"
    # Without its pictures the same screen is nearly empty: the installed game did read them.
    ! cmp -s installed.png no_assets.png || fail "the installed game drew no pictures"
fi

if ((failures > 0)); then
    echo "$failures checks of the installed game failed" >&2
    exit 1
fi
echo "installed game: every check passed"
