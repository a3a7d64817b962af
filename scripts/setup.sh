#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are
# missing; quick and silent when all are there.
set -euo pipefail

packages=(
  cmake g++ make ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev
  xvfb xauth libxcb1-dev
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-ebgaramond
  clang clang-format libclang-rt-14-dev
  libstemmer-dev qt6-translations-l10n libreadline-dev
  desktop-file-utils appstream dpkg-dev fakeroot
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q </dev/null
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
