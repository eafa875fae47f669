#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from Debian's own
# source packages, into a cache that later runs reuse:
#   tools/web/deps.sh CACHE      (CACHE/prefix holds the static libraries and headers)
# Emscripten's own ports download from the internet, which these machines cannot reach.
set -euo pipefail
cache=$(realpath -m "$1")
prefix="$cache/prefix"
src="$cache/src"
# The version of the recipe below: a cache built by another recipe is built again
# (the downloaded sources are kept).
version=2
stamp="$cache/.done-v$version"
[ -f "$stamp" ] && exit 0
if [ "$(cat "$cache/.recipe" 2>/dev/null)" != "$version" ]; then
  rm -rf "$cache/build" "$prefix" "$cache"/.done-v*
  mkdir -p "$cache"
  echo "$version" >"$cache/.recipe"
fi
mkdir -p "$prefix" "$src"
export NODE_PATH=/usr/share/nodejs

# A private apt state with source entries, so the system's sources stay as they are.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial"
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources/debian.sources"
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir/sources"
          -o "Dir::State::Lists=$apt_dir/lists")
apt-get "${apt_opts[@]}" update -qq

fetch() {  # fetch PACKAGE -> prints the unpacked folder
  local pkg=$1
  local existing
  existing=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2[0-9]*" | head -n 1)
  if [ -z "$existing" ]; then
    (cd "$src" && apt-get "${apt_opts[@]}" source -qq --download-only "$pkg" >/dev/null &&
      for dsc in "$pkg"_*.dsc; do dpkg-source -x --no-check "$dsc" >/dev/null 2>&1 || true; done)
    existing=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2[0-9]*" | head -n 1)
  fi
  [ -n "$existing" ] || { echo "web deps: the source of $pkg could not be fetched" >&2; exit 1; }
  echo "$existing"
}

cmake_lib() {  # cmake_lib SOURCE_DIR NAME [switches...]
  local dir=$1 name=$2
  shift 2
  [ -f "$cache/build/$name/.installed" ] && return 0
  # Optimised for size: the page downloads every byte, and the game's frame is as quick.
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null
  cmake --build "$cache/build/$name" >/dev/null
  cmake --install "$cache/build/$name" >/dev/null
  touch "$cache/build/$name/.installed"
  echo "web deps: $name built"
}

sdl=$(fetch libsdl2 libsdl2-)
cmake_lib "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
box2d=$(fetch box2d box2d-)
cmake_lib "$box2d" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
ft=$(fetch freetype freetype-)
cmake_lib "$ft" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON \
  -DFT_DISABLE_BROTLI=ON
ttf=$(fetch libsdl2-ttf libsdl2-ttf-)
cmake_lib "$ttf" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
img=$(fetch libsdl2-image libsdl2-image-)
cmake_lib "$img" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF  # the game's images are all PNG
# OGG through the decoder SDL2_mixer carries with it, so no codec library is needed.
mixer=$(fetch libsdl2-mixer libsdl2-mixer-)
cmake_lib "$mixer" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB

# SQLite: the amalgamation from its source package, compiled without threads, for
# size, and without what the save store never uses (extensions, JSON functions,
# deprecated calls, progress callbacks, shared cache, memory statistics).
sq=$(fetch sqlite3 sqlite3-)
mkdir -p "$cache/build/sqlite"
(cd "$cache/build/sqlite" && [ -f sqlite3.c ] || ("$sq/configure" >/dev/null && make sqlite3.c >/dev/null))
emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED \
  -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$cache/build/sqlite/sqlite3.c" -o "$cache/build/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$cache/build/sqlite/sqlite3.o"
cp "$cache/build/sqlite/sqlite3.h" "$prefix/include/"
echo "web deps: sqlite built"

# nlohmann-json is headers only: Debian's copy, placed where the cross build looks.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
touch "$stamp"
