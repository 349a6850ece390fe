#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, benchmark and fuzz.
# Idempotent: asks apt only for what is missing; uses sudo when not root; never prompts.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  # the editor's windows; Qt's own texts in the user's language; a font for headless tests
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  # the audio preview: decoding and playing WAV tracks
  libsndfile1-dev qt6-multimedia-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # locale sources, for the tests that switch to a comma decimal separator and for the
  # Polish code pages of the Windows tests
  locales
  # the Windows build, its GoogleTest built from Debian's sources, and Wine to run it
  g++-mingw-w64-x86-64-posix googletest wine64
  # the desktop package: icon sizes, the .deb's dependencies, the desktop entry's check
  librsvg2-bin dpkg-dev desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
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

echo "Instaluję brakujące pakiety: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
