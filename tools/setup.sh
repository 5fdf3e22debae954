#!/usr/bin/env bash
# Installs, only when missing, every Debian package that building, running and
# testing Tavrin needs. Safe to run again; works as root without a terminal.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format mold
  clang libclang-rt-14-dev
  libsdl2-dev libx11-dev libxtst-dev libopenal-dev libalut-dev libjpeg62-turbo-dev liblzo2-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libegl-dev libgl1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri
  xvfb xauth xfonts-base
  imagemagick
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libfreetype-dev fonts-dejavu-core
  libmojoshader-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
