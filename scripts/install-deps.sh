#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, benchmark and fuzz.
# Idempotent: asks apt only for what is missing; uses sudo when not root; never prompts.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  # differences between texts (header-only), for the editor and daro-script alike
  libdtl-dev
  # the editor's windows; Qt's own texts in the user's language; a font for headless tests
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  # the save dialog of a GNOME desktop (Qt's GTK theme), tested on an X server in memory
  qt6-gtk-platformtheme xvfb xauth
  # the Windows editor under Wine on that X server, driven by keys from outside
  xdotool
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
  # the Windows zip: its man page as text, and unpacking it to check it
  groff-base bsdextrautils unzip
  # the Windows installer (an MSI from WiX sources) and its icon
  wixl icoutils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Instaluję brakujące pakiety: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The level designers' own locale, under which the widget tests run once more.
if ! locale -a 2>/dev/null | grep -qix 'pl_PL.utf8'; then
  echo "Przygotowuję ustawienia regionalne pl_PL.UTF-8"
  if grep -q '^# *pl_PL.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^# *pl_PL.UTF-8 UTF-8/pl_PL.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^pl_PL.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'pl_PL.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen >/dev/null
fi
