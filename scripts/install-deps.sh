#!/usr/bin/env bash
# Installs every Debian package the report server needs to build, run and test.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
PKGS=(
  build-essential cmake ninja-build ccache mold pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libboost-dev libboost-regex-dev
  libsoci-dev sqlite3 libsqlite3-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  libxerces-c-dev libxalan-c-dev
  libcurl4-openssl-dev libarchive-dev libicu-dev libssl-dev openssl
  wkhtmltopdf poppler-utils libqpdf-dev libpoppler-cpp-dev
  python3 python3-aiosmtpd python3-pyftpdlib python3-openssl python3-html5lib openssh-server openssh-client
  chromium
  clang libclang-rt-14-dev
  faketime
)
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PKGS[@]}"
