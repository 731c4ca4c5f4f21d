#!/usr/bin/env bash
# Builds the third-party libraries for WebAssembly from Debian's own source packages into a
# cache outside the clone, one folder per set of versions: a second run finds the folder and
# takes no time. Prints the folder (the prefix with include/ and lib/) on its last line.
#   KESTRUNE_WEB_CACHE   where the cache lives (default ~/.cache/kestrune-web)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=${KESTRUNE_WEB_JOBS:-4}
cache=${KESTRUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-web}
export NODE_PATH=/usr/share/nodejs

# Debian source packages, in build order (each after what it needs).
packages=(libsdl2 libwebp freetype libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 libsodium curl)

# deb-src entries that copy the machine's own package sources, so the versions match.
ensure_deb_src() {
    local list=/etc/apt/sources.list.d/kestrune-deb-src.sources
    if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return; fi
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed -n 's/^Types: deb$/Types: deb-src/;p' /etc/apt/sources.list.d/debian.sources |
            "${sudo[@]}" tee "$list" >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${sudo[@]}" tee /etc/apt/sources.list.d/kestrune-deb-src.list >/dev/null
    fi
    "${sudo[@]}" apt-get update -qq
}

ensure_deb_src
versions=$(for p in "${packages[@]}"; do
    printf '%s=%s\n' "$p" "$(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)"
done)
# The key: the source versions, the compiler's version and this recipe.
key=$( { echo "$versions"; emcc --version 2>/dev/null | head -1; cat "${BASH_SOURCE[0]}"; } |
    sha256sum | cut -c1-16)
prefix=$cache/$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-web-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
echo "== building the web libraries into $prefix" >&2
cd "$work"
for p in "${packages[@]}"; do
    apt-get source -qq "$p=$(echo "$versions" | sed -n "s/^$p=//p")" >/dev/null 2>&1 ||
        { echo "apt-get source $p failed" >&2; exit 1; }
done
src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Compiled for size (the module is most of a phone's first download), but for speed where the
# page waits on them: the pictures' and the sounds' decoders (build=Release).
cmake_lib() { # source folder, then options
    local dir=$1
    shift
    emcmake cmake -S "$dir" -B "$dir/web-build" -G Ninja -DCMAKE_BUILD_TYPE="${build:-MinSizeRel}" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.log" 2>&1 &&
        cmake --build "$dir/web-build" -j "$half" >>"$dir.log" 2>&1 &&
        cmake --install "$dir/web-build" >>"$dir.log" 2>&1 ||
        { tail -n 30 "$dir.log" >&2; return 1; }
}

# SDL2 and what stands on it; no threads (the page needs no special server headers).
sdl_chain() {
    cmake_lib "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF || return 1
    # WebP's decoder for the page's pictures (a third of the PNGs' download); only the library.
    build=Release cmake_lib "$(src libwebp)" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
        -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
        -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
        -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF \
        -DWEBP_ENABLE_SIMD=OFF || return 1
    # Pictures through the built-in decoders (PNG and JPEG read and written without
    # libpng/libjpeg) and WebP through libwebp.
    cmake_lib "$(src libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON || return 1
    build=Release cmake_lib "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
}

# The rest, which needs nothing of SDL2.
other_chain() {
    # Only the font formats of the game's set (TrueType outlines, drawn smooth or plain, and the
    # auto-hinter), so that the other formats' drivers stay out of the module.
    cat >"$(src freetype)/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
    cmake_lib "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || return 1
    # SQLite: the one-file form is made by the source tree's own (host) tools, then compiled
    # without what the player's store never asks of it (JSON, UTF-16, shared caches, ...).
    (
        cd "$(src sqlite3)"
        { ./configure --disable-tcl && make -j "$half" sqlite3.c; } >sqlite.log 2>&1 &&
            emcc -Os -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 \
                -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_JSON \
                -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
                -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE \
                -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE >>sqlite.log 2>&1 &&
            emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
            cp sqlite3.h sqlite3ext.h "$prefix/include/" || { tail -n 30 sqlite.log >&2; exit 1; }
    ) || return 1
    (
        cd "$(src libsodium)"
        { [[ -x configure ]] || autoreconf -fi; } >sodium.log 2>&1 &&
            emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
                --disable-shared --enable-static --disable-asm --without-pthreads --disable-ssp \
                --disable-pie CFLAGS=-Os >>sodium.log 2>&1 &&
            emmake make -j "$half" install >>sodium.log 2>&1 || { tail -n 30 sodium.log >&2; exit 1; }
    ) || return 1
    # libcurl for its address parser only (the page's requests go through the browser's fetch),
    # knowing the web's schemes only: the parser's table of schemes would bring every other
    # protocol's code in.
    (
        cd "$(src curl)"
        { [[ -x configure ]] || autoreconf -fi; } >curl.log 2>&1 &&
            emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
                --disable-shared --enable-static --without-ssl --without-zlib --without-brotli \
                --without-zstd --without-libpsl --without-libidn2 --without-nghttp2 \
                --without-libssh2 --without-librtmp --disable-ldap --disable-threaded-resolver \
                --disable-manual --disable-docs --disable-ftp --disable-file --disable-rtsp \
                --disable-dict --disable-telnet --disable-tftp --disable-pop3 --disable-imap \
                --disable-smb --disable-smtp --disable-gopher --disable-mqtt --disable-proxy \
                CFLAGS=-Os >>curl.log 2>&1 &&
            emmake make -C lib -j "$half" >>curl.log 2>&1 || { tail -n 30 curl.log >&2; exit 1; }
        mkdir -p "$prefix/include/curl"
        cp include/curl/*.h "$prefix/include/curl/"
        # Debian names its build after the TLS library; without one it is still plain libcurl.
        cp "$(find lib/.libs -name 'libcurl*.a' | head -n 1)" "$prefix/lib/libcurl.a"
    )
}

start=$SECONDS
mkdir -p "$prefix/include" "$prefix/lib"
# The two chains side by side (most of their time is spent configuring, one process each), each
# compiling with half the jobs.
half=$(((jobs + 1) / 2))
sdl_chain &
sdl=$!
other_chain &
other=$!
failed=0
wait "$sdl" || failed=1
wait "$other" || failed=1
((failed == 0)) || { echo "the web libraries did not build" >&2; exit 1; }
# SDL2_ttf needs both chains.
cmake_lib "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

echo "$versions" >"$prefix/versions.txt"
echo "== web libraries built in $((SECONDS - start)) s" >&2
touch "$prefix/.complete"
echo "$prefix"
