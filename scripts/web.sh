#!/usr/bin/env bash
# Builds the game for web browsers into one static folder, build/web/site: the page, its
# script, the WebAssembly module and the baked set, served by any static server:
#   scripts/web.sh && python3 -m http.server -d build/web/site 8000
# The third-party libraries are built once for WebAssembly from Debian's source packages
# (scripts/web/libs.sh) into a cache outside the clone; later runs take seconds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
start=$SECONDS

# The web's own Debian packages (emscripten, the tools the libraries' sources need, browsers).
missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done <scripts/web/packages.txt
if ((${#missing[@]} > 0)); then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
export NODE_PATH=/usr/share/nodejs
jobs=${KESTRUNE_WEB_JOBS:-4}

# The baked asset set and the state tool come from a desktop build (the CI one when it is there).
host=${KESTRUNE_WEB_HOST_PRESET:-ci}
[[ -f build/$host/CMakeCache.txt ]] || cmake --preset "$host" >/dev/null
cmake --build --preset "$host" -j "$jobs" --target kestrune_assets kestrune-state >/dev/null
set_dir=build/web/asset-set
rm -rf "$set_dir"
mkdir -p "$set_dir"
cp -R "build/$host/assets/manifest.json" "build/$host/assets/Fonts" "build/$host/assets/Images" \
    "build/$host/assets/Sounds" "$set_dir/"

# Sounds as Ogg Vorbis for the page (a tenth of the download; the mixer reads either), the
# manifest pointing at them.
find "$set_dir/Sounds" -name '*.wav' -print0 | while IFS= read -r -d '' wav; do
    oggenc -Q -q 4 -o "${wav%.wav}.ogg" "$wav"
    rm "$wav"
done
sed -i -E 's|("file":"Sounds/[A-Za-z0-9_/]+)\.wav"|\1.ogg"|g' "$set_dir/manifest.json"
if grep -q '"file":"Sounds/[^"]*\.wav"' "$set_dir/manifest.json"; then
    echo "web: the manifest still names a .wav sound" >&2
    exit 1
fi

# Pictures as WebP for the page: near-lossless (no channel moves by more than a few steps, no
# block artefacts), about half the PNGs' bytes. The desktop's set and the baker's PNGs stay as
# they are.
find "$set_dir/Images" -name '*.png' -print0 |
    xargs -0 -P "${KESTRUNE_WEB_JOBS:-4}" -n 16 sh -c \
        'for png; do cwebp -quiet -lossless -near_lossless 40 -z 6 -metadata none "$png" -o "${png%.png}.webp" && rm "$png" || exit 255; done' sh
sed -i -E 's|("file":"Images/[A-Za-z0-9_/+-]+)\.png"|\1.webp"|g' "$set_dir/manifest.json"
if grep -q '"file":"Images/[^"]*\.png"' "$set_dir/manifest.json" || [[ -n $(find "$set_dir" -name '*.png') ]]; then
    echo "web: a picture is still a PNG" >&2
    exit 1
fi

# The text fonts come after the first frame (with rest.data); until they have, a stand-in of
# each with the characters of the game's own texts (Latin, punctuation, the currency signs, the
# shop's and the review's signs; the credits' seven-segment digits take their commas from the
# fallback's) serves in its place (NAME.early.ttf, a subset by Debian's fonttools, for the
# Python of the system). Labels set in a stand-in are set again in the whole font once it came.
for font in ASAP-Bold RussoOne-Regular Fallback; do
    /usr/bin/python3 -m fontTools.subset "$set_dir/Fonts/$font.ttf" \
        --unicodes='U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2605,U+271A' \
        --output-file="$set_dir/Fonts/$font.early.ttf" 2>/dev/null
done

# Two packages: what the first lobby frame and its daily bonus need (scripts/web/first-frame.txt:
# the fonts' stand-ins, the lobby's and the dialog's pictures) in kestrune.data, packed into the
# module's loader at the link; the rest of the pictures, the machines' art above all, the whole
# fonts and the sounds in rest.data with its index rest.json, which the page fetches once the
# lobby is shown.
python3 scripts/web/pack.py "$set_dir" scripts/web/first-frame.txt build/web/rest.data build/web/rest.json

KESTRUNE_WEB_LIBS=$(scripts/web/libs.sh | tail -n 1)
KESTRUNE_WEB_ASSETS=$PWD/$set_dir
export KESTRUNE_WEB_LIBS KESTRUNE_WEB_ASSETS
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# The static folder.
site=build/web/site
rm -rf "$site"
mkdir -p "$site/icons"
cp dist/web/index.html dist/web/page.js dist/web/manifest.webmanifest "$site/"
cp build/web/bin/kestrune.js build/web/bin/kestrune.wasm build/web/bin/kestrune.data "$site/"
cp build/web/rest.data build/web/rest.json "$site/"
for size in 64 128 256 512; do cp "build/$host/assets/Images/emblem/$size.png" "$site/icons/$size.png"; done
version=$(cat "$site/kestrune.wasm" "$site/kestrune.data" "$site/kestrune.js" "$site"/rest.* dist/web/* |
    sha256sum | cut -c1-16)
sed "s/@VERSION@/kestrune-$version/" dist/web/service-worker.js >"$site/service-worker.js"

raw=$(du -cb "$site"/kestrune.* "$site"/rest.* | tail -n 1 | cut -f1)
packed=$(for f in "$site"/kestrune.* "$site"/rest.*; do gzip -9c "$f" | wc -c; done | awk '{ s += $1 } END { print s }')
echo "web: $site ready in $((SECONDS - start)) s; module + data $((raw / 1024)) KiB, $((packed / 1024)) KiB gzip-compressed"
