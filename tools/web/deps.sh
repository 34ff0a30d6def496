#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from Debian's
# own source packages, into a cache folder later builds reuse:
#   tools/web/deps.sh CACHE_DIR [JOBS]
# CACHE_DIR/src holds the unpacked sources, CACHE_DIR/prefix the static
# libraries, headers and CMake package files. A library already installed
# there (its stamp file present) is not built again.
# The machine's apt configuration is left alone: the source lists live in
# CACHE_DIR/apt. Emscripten's ports are never used (they download).
set -euo pipefail
cache="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-2}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
apt_dir="$cache/apt" src="$cache/src" prefix="$cache/prefix"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src" "$prefix"

apt_opts=(-o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=/nonexistent
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")

# The same mirror the machine uses for its binary packages, deb-src only.
write_sources() {
  local mirror
  mirror="$(grep -hoE 'https?://[^ ]*debian/?$' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 || true)"
  mirror="${mirror:-http://deb.debian.org/debian}"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main" > "$apt_dir/sources.list"
}

fetch() { # source-package -> prints the unpacked folder
  local pkg="$1" dir
  dir="$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
  if [ -z "$dir" ]; then
    [ -s "$apt_dir/sources.list" ] || write_sources
    [ -n "$(ls "$apt_dir/lists" | grep -i sources || true)" ] || apt-get "${apt_opts[@]}" update -q >&2
    (cd "$src" && apt-get "${apt_opts[@]}" source -q --only-source "$pkg" >&2)
    dir="$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)"
  fi
  echo "$dir"
}

cmake_lib() { # name source-package [cmake args]: configure, build and install one library
  local name="$1" pkg="$2"; shift 2
  [ -f "$prefix/.$name.done" ] && return 0
  local dir; dir="$(fetch "$pkg")" && [ -n "$dir" ] || { echo "web deps: no source for $pkg"; return 1; }
  local started=$SECONDS
  echo "web deps: building $name from $(basename "$dir")"
  rm -rf "$cache/build/$name"; mkdir -p "$cache/build"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$cache/build/$name.log" 2>&1 \
    || { tail -30 "$cache/build/$name.log"; return 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >> "$cache/build/$name.log" 2>&1 \
    && cmake --install "$cache/build/$name" >> "$cache/build/$name.log" 2>&1 \
    || { tail -30 "$cache/build/$name.log"; return 1; }
  echo "$((SECONDS - started)) s" > "$prefix/.$name.done"
  echo "web deps: $name in $((SECONDS - started)) s"
}

# zlib's CMake file wants Windows resources Debian's source leaves out; its
# own configure script builds the static library alone.
zlib_lib() {
  [ -f "$prefix/.zlib.done" ] && return 0
  local dir; dir="$(fetch zlib)" && [ -n "$dir" ] || { echo "web deps: no source for zlib"; return 1; }
  local started=$SECONDS
  echo "web deps: building zlib from $(basename "$dir")"
  rm -rf "$cache/build/zlib"; mkdir -p "$cache/build"; cp -r "$dir" "$cache/build/zlib"
  (cd "$cache/build/zlib" && emconfigure ./configure --static --prefix="$prefix" \
     && emmake make -j "$jobs" libz.a && emmake make install) > "$cache/build/zlib.log" 2>&1 \
    || { tail -30 "$cache/build/zlib.log"; return 1; }
  echo "$((SECONDS - started)) s" > "$prefix/.zlib.done"
  echo "web deps: zlib in $((SECONDS - started)) s"
}

started=$SECONDS
zlib_lib
cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# The engine's own picture decoder reads PNG and JPEG with these two.
cmake_lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# Its type-size probes run under node and misread; WebAssembly's sizes are known.
cmake_lib libjpeg libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
# freetype without its optional codecs: the fonts are plain TrueType files.
cmake_lib freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
# PNG and JPEG through SDL_image's own stb decoder; no other formats.
cmake_lib sdl2_image libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Its package file asks for libpng and libjpeg even when stb decodes both.
sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
# WAV, and Ogg Vorbis through SDL_mixer's built-in stb decoder.
cmake_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
cmake_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_lib box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib simdjson simdjson -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=OFF
cmake_lib nlohmann_json nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
echo "web deps: ready in $cache/prefix ($((SECONDS - started)) s this run)"
