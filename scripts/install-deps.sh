#!/usr/bin/env bash
# Installs every Debian package that building, running and testing VEXA needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcurl4-openssl-dev libssl-dev openssl
  libwebkit2gtk-4.1-dev libgtk-3-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  chromium xvfb xauth fonts-noto-cjk imagemagick librsvg2-bin icnsutils
)
# The machine image may bring its own Node.js with npm; Debian's would conflict with it.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"
