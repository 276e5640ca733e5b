#!/usr/bin/env bash
# Installs what the build, the program and the tests need (Debian 12), when
# it is missing; quiet when everything is there. Then configures and builds,
# showing what the configure and the build report (their errors included).
#   scripts/setup.sh [BUILD_DIR [extra cmake arguments...]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libssl-dev libbenchmark-dev
  libzxing-dev libpoppler-qt6-dev qt6-image-formats-plugins
  clang clang-tidy clang-format clazy
  xvfb xauth x11-utils imagemagick poppler-utils
  fonts-wine fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n
  scdoc desktop-file-utils appstream dpkg-dev file xdotool lintian
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build=${1:-"$here/build"}
shift || true
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
