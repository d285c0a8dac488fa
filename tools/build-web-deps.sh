#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links (SDL2, SDL2_mixer, Bullet) with Debian's
# emscripten, from Debian's own source packages, into a prefix under build/. Header-only libraries
# (glm, nlohmann-json, CLI11, fmt, stb) come from Debian's header packages. Nothing is downloaded
# except Debian packages; emscripten's ports are never used.
#
# Usage: tools/build-web-deps.sh [prefix-root]   (default build/web-deps)
# A finished prefix is kept: a second run only checks and returns. Exit code 3: the Debian source
# packages could not be fetched (no deb-src reachable); any other failure is a build failure.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$(realpath -m "${1:-build/web-deps}")"
prefix="$root/prefix"
stamp="$prefix/.complete"
jobs="${WEB_DEPS_JOBS:-6}"

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

bash tools/install-deps.sh web

if [ -f "$stamp" ]; then
  exit 0
fi

# Debian's clang-based emscripten needs node's own modules found for optimised links.
export NODE_PATH=/usr/share/nodejs
src="$root/src"
mkdir -p "$src" "$prefix"

# The source packages, fetched once through a deb-src entry that is removed again afterwards.
sources=(libsdl2 libsdl2-mixer bullet)
need=()
for s in "${sources[@]}"; do
  [ -f "$src/$s.dir" ] || need+=("$s")
done
if [ ${#need[@]} -gt 0 ]; then
  list=/etc/apt/sources.list.d/gravik-web-src.sources
  cleanup() {
    "${sudo[@]}" rm -f "$list"
    "${sudo[@]}" apt-get update -qq || true
  }
  trap cleanup EXIT
  suites="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suites" | "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" apt-get update -qq ||
    { echo "build-web-deps: the Debian source index cannot be fetched" >&2; exit 3; }
  for s in "${need[@]}"; do
    echo "build-web-deps: fetching the Debian source of $s"
    work="$src/$s"
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq "$s" >/dev/null) ||
      { echo "build-web-deps: the Debian source of $s cannot be fetched" >&2; exit 3; }
    dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)"
    [ -n "$dir" ] || { echo "build-web-deps: no source tree for $s" >&2; exit 1; }
    echo "$dir" >"$src/$s.dir"
  done
  cleanup
  trap - EXIT
fi

# Seconds since `since`, for the figures each step prints.
since() { echo "$(($(date +%s) - $1)) s"; }

# emcmake <source> <build> [cmake options...]: configure, build and install one library.
build() {
  local source="$1" dir="$2"
  shift 2
  emcmake cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; exit 1; }
  cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { tail -50 "$dir.build.log" >&2; exit 1; }
  cmake --install "$dir" >/dev/null
}

# SDL2 with only what the game asks of it: video (the canvas and WebGL2), events, audio, timers
# and files (and the silent audio driver the game falls back to). No renderer, joysticks, haptics,
# sensors, power, locale or URL opening, no disk or dummy video drivers, no SDL2main and no test
# library.
started=$(date +%s)
echo "build-web-deps: SDL2"
build "$(cat "$src/libsdl2.dir")" "$root/build-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
  -DSDL_ATOMIC=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF
echo "build-web-deps: SDL2 in $(since "$started")"

# SDL2_mixer with the two formats the game's sounds use: WAVE and Ogg Vorbis (stb_vorbis).
started=$(date +%s)
echo "build-web-deps: SDL2_mixer"
build "$(cat "$src/libsdl2-mixer.dir")" "$root/build-sdl2-mixer" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
echo "build-web-deps: SDL2_mixer in $(since "$started")"

# Bullet's three libraries the game links, each compiled from the single source file Bullet
# ships for it (every .cpp of the library included once), with the headers copied beside them.
# Bullet's own build would also configure and build its other libraries, demos and tools. (At -O2
# instead the game's work per frame measured the same in the web test, and the wasm 0.1 MB bigger.)
started=$(date +%s)
echo "build-web-deps: Bullet"
bullet="$(cat "$src/bullet.dir")/src"
work="$root/build-bullet"
rm -rf "$work"
mkdir -p "$work" "$prefix/lib" "$prefix/include/bullet"
pids=()
for lib in LinearMath BulletCollision BulletDynamics; do
  (em++ -Oz -DNDEBUG -I"$bullet" -c "$bullet/bt${lib}All.cpp" -o "$work/$lib.o" >"$work/$lib.log" 2>&1 &&
    emar rcs "$work/lib$lib.a" "$work/$lib.o") ||
    { cat "$work/$lib.log" >&2; exit 1; } &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "build-web-deps: Bullet did not build" >&2; exit 1; }; done
cp "$work"/lib*.a "$prefix/lib/"
(cd "$bullet" && find LinearMath BulletCollision BulletDynamics -name '*.h' -print0 |
  xargs -0 cp --parents -t "$prefix/include/bullet" && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/")
echo "build-web-deps: Bullet in $(since "$started")"

touch "$stamp"
echo "build-web-deps: done, prefix $prefix"
