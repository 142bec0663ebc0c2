#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when one is missing.
BLADEFIN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libbox2d-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libtweeny-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev fonts-dejavu-core
  xvfb xauth clang-format
  dpkg-dev lintian desktop-file-utils
)

bladefin_install_deps() {
  local missing=()
  for p in "${BLADEFIN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
