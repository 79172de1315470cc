#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's own source packages (emscripten's
# downloadable ports cannot be reached), once, into a cache outside the source tree:
#
#   $CANDY_WEB_CACHE/src      the unpacked source packages (apt-get source)
#   $CANDY_WEB_CACHE/build    one build folder per library
#   $CANDY_WEB_CACHE/prefix   what the game's web build links against
#
# A library whose stamp is in the prefix is not built again. Needs a deb-src entry (tools/web.sh
# writes one) and the packages of tools/web/packages.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${CANDY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/candyshop-web}"
src="$cache/src"
build="$cache/build"
prefix="$cache/prefix"
mkdir -p "$src" "$build" "$prefix/lib" "$prefix/include" "$prefix/stamps"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
jobs="${CANDY_WEB_JOBS:-$(nproc)}"

# The unpacked folder of a source package, fetched the first time.
source_dir() {
  local pkg="$1" dir
  dir="$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)"
  if [[ -z "$dir" ]]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null)
    dir="$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)"
  fi
  [[ -n "$dir" ]] || { echo "web deps: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

done_already() { [[ -f "$prefix/stamps/$1" ]]; }
stamp() { touch "$prefix/stamps/$1"; }

# A CMake project, configured for emscripten and installed into the prefix.
cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  echo "web deps: building $name"
  emcmake cmake -S "$dir" -B "$build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build/$name.log" 2>&1 ||
    { tail -n 30 "$build/$name.log"; exit 1; }
  cmake --build "$build/$name" -j "$jobs" >>"$build/$name.log" 2>&1 || { tail -n 30 "$build/$name.log"; exit 1; }
  cmake --install "$build/$name" >>"$build/$name.log" 2>&1 || { tail -n 30 "$build/$name.log"; exit 1; }
}

if ! done_already sdl2; then
  cmake_lib sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  stamp sdl2
fi

if ! done_already sdl2_image; then
  cmake_lib sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF
  stamp sdl2_image
fi

if ! done_already freetype; then
  cmake_lib freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  stamp freetype
fi

if ! done_already sdl2_ttf; then
  cmake_lib sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  stamp sdl2_ttf
fi

if ! done_already bullet; then
  cmake_lib bullet "$(source_dir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBULLET2_MULTITHREADING=OFF
  stamp bullet
fi

if ! done_already pugixml; then
  cmake_lib pugixml "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
  stamp pugixml
fi

if ! done_already fmt; then
  cmake_lib fmt "$(source_dir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
  stamp fmt
fi

if ! done_already nlohmann_json; then
  cmake_lib nlohmann_json "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF
  stamp nlohmann_json
fi

if ! done_already glm; then
  # Headers only.
  dir="$(source_dir glm)"
  rm -rf "$prefix/include/glm"
  cp -r "$dir/glm" "$prefix/include/glm"
  stamp glm
fi

if ! done_already sqlite3; then
  # The amalgamation (one C file) is generated natively with tclsh, then compiled with emcc.
  echo "web deps: building sqlite3"
  dir="$(source_dir sqlite3)"
  mkdir -p "$build/sqlite3"
  (cd "$build/sqlite3" && "$dir/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -n 30 "$build/sqlite3/"*.log; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$build/sqlite3/sqlite3.c" -o "$build/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3/sqlite3.o"
  cp "$build/sqlite3/sqlite3.h" "$build/sqlite3/sqlite3ext.h" "$prefix/include/"
  stamp sqlite3
fi

echo "web deps: all built in $prefix"
