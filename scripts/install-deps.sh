#!/usr/bin/env bash
# Installs the Debian packages the project needs. With no argument, all of them: to build,
# test, benchmark, fuzz and package (scripts/test.sh). With --editor, only what building
# and running the editor needs (scripts/editor.sh).
# Idempotent: asks apt only for what is missing. Not root, it uses sudo, which may ask for
# the user's password; with no sudo it prints the command to run as root and fails.
set -euo pipefail

usage() {
  echo "Użycie: $0 [--editor]" >&2
  exit 2
}

editor_only=false
case $# in
0) ;;
1) [ "$1" = --editor ] && editor_only=true || usage ;;
*) usage ;;
esac

# Building and running the editor (and daro-script): the editor preset, no tests,
# benchmarks, fuzzing or packaging.
editor_packages=(
  # build
  cmake ninja-build g++ pkg-config
  # differences between texts (header-only), for the editor and daro-script alike
  libdtl-dev
  # the editor's windows (Qt's xcb platform comes with them) and Qt's own texts (buttons,
  # file dialogs) in the user's language
  qt6-base-dev qt6-translations-l10n
  # the save and open dialogs of a GNOME desktop (Qt's GTK theme)
  qt6-gtk-platformtheme
  # the audio preview: decoding and playing WAV tracks
  libsndfile1-dev qt6-multimedia-dev
)

# Everything else: tests, benchmarks, fuzzing, the Windows build and the packages.
other_packages=(
  # the sanitizer and fuzz builds
  clang libclang-rt-14-dev
  # a font for headless tests
  fonts-dejavu-core
  # the save dialog tested on an X server in memory
  xvfb xauth
  # the Windows editor under Wine on that X server, driven by keys from outside
  xdotool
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

packages=("${editor_packages[@]}")
$editor_only || packages+=("${other_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The level designers' own locale, under which the widget tests run once more.
need_locale=false
if ! $editor_only && ! locale -a 2>/dev/null | grep -qix 'pl_PL.utf8'; then
  need_locale=true
fi

if [ ${#missing[@]} -eq 0 ] && ! $need_locale; then
  exit 0
fi

# As root the commands run as they are; otherwise through sudo, which asks for the
# password on the terminal when it needs one. Without sudo the user is told what to run.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    {
      echo "Brakuje pakietów Debiana, a do ich instalacji potrzeba uprawnień roota (nie ma sudo)."
      if [ ${#missing[@]} -ne 0 ]; then
        echo "Jako root uruchom:"
        echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      fi
      if $need_locale; then
        echo "oraz włącz pl_PL.UTF-8 w /etc/locale.gen i uruchom locale-gen."
      fi
    } >&2
    exit 1
  fi
fi

if [ ${#missing[@]} -ne 0 ]; then
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "Brak apt-get: potrzebne są pakiety Debiana 12: ${missing[*]}" >&2
    exit 1
  fi
  echo "Instaluję brakujące pakiety: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if $need_locale; then
  echo "Przygotowuję ustawienia regionalne pl_PL.UTF-8"
  if grep -q '^# *pl_PL.UTF-8 UTF-8' /etc/locale.gen; then
    "${as_root[@]}" sed -i 's/^# *pl_PL.UTF-8 UTF-8/pl_PL.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^pl_PL.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'pl_PL.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen >/dev/null
fi
