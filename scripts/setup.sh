#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need.
# Idempotent: does nothing but a quick check when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libssl-dev openssl
  nlohmann-json3-dev libsodium-dev libpng-dev libjpeg62-turbo-dev libcpp-httplib-dev
  librsvg2-bin fonts-comfortaa fonts-dejavu-core sox python3 zlib1g-dev
  libwebkit2gtk-4.1-dev libxtst-dev xvfb xauth
  clang libclang-rt-14-dev clang-format clang-tidy
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
