#!/usr/bin/env bash
# Installs the Debian packages Kestrel needs and builds it into build/.
# Usage: setup.sh            install, configure and build everything (program, tests, benchmarks)
#        setup.sh --program  install, configure only when build/ has no build yet, build the program only
set -euo pipefail
mode="${1:-all}"
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  qt6-multimedia-dev qt6-image-formats-plugins qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql
  libssl-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  unixodbc unixodbc-dev odbc-postgresql postgresql
  mdbtools mdbtools-dev libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-dejavu-core fonts-wqy-microhei
  poppler-utils python3 python3-pyftpdlib python3-openssl openssl xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
if [ "$mode" = "--program" ]; then
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
  cmake --build build -j"$(nproc)" --target kestrel
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
  cmake --build build -j"$(nproc)"
fi
