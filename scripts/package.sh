#!/usr/bin/env bash
# Builds the Linux desktop package: a .deb of daro-editor and daro-script with their
# desktop entry, icon and man page, into build/package/. Installs what is missing first.
# CPack packs what `cmake --install` installs; dpkg-shlibdeps finds the dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target daro-editor daro-script daro_desktop_files
rm -rf build/package
cpack --config build/default/CPackConfig.cmake -B build/package >/dev/null
rm -rf build/package/_CPack_Packages
ls build/package/*.deb
