#!/usr/bin/env bash
# Installs the Debian packages Gravik builds, tests and runs with. Idempotent: when everything is
# already there it only checks and returns.
#
# Usage: tools/install-deps.sh [web] [web-test]
#   web       also the browser build's toolchain (emscripten; dpkg-dev to unpack Debian sources;
#             python3-fonttools to cut the font down)
#   web-test  also the browser the web test drives (chromium; node runs the test)
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libglm-dev nlohmann-json3-dev libfmt-dev libbullet-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libstb-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  clang libclang-rt-14-dev llvm
  xvfb xauth
)
for group in "$@"; do
  case "$group" in
  web) packages+=(emscripten dpkg-dev python3-fonttools) ;;
  web-test) packages+=(chromium nodejs) ;;
  *)
    echo "install-deps: unknown group '$group' (web, web-test)" >&2
    exit 2
    ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  echo "install-deps: not root, using sudo"
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
