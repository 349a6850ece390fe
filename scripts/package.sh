#!/usr/bin/env bash
# Builds the Linux desktop package, a .deb of daro-editor and daro-script with their
# desktop entry, icon, man page and manual, the zip for Windows build scripts, daro-script.exe
# with its man page as text, and, when the Windows build has the editor, the level designer's
# zip (daro-editor.exe with daro-script.exe, CZYTAJ.txt and the manual, to unpack and run)
# and installer (an MSI of the same files, with a Start menu entry), into build/package/.
# Installs what is missing first. CPack packs what `cmake --install` installs;
# dpkg-shlibdeps finds the dependencies; wixl builds the MSI.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target daro-editor daro-script daro_desktop_files
rm -rf build/package
cpack --config build/default/CPackConfig.cmake -B build/package >/dev/null

cmake --preset windows >/dev/null
cmake --build --preset windows --target daro-script daro_script_manual
cpack --config build/windows/CPackConfig.cmake -B build/package >/dev/null
# The editor's zip and installer, when the Windows build has the editor (the static Qt for
# MinGW-w64). build/windows/packaging/windows/msi/ holds the MSI of the build's version only.
if [ -f build/windows/CPackEditorConfig.cmake ]; then
  cmake --build --preset windows --target daro-editor daro-script daro_editor_msi
  cpack --config build/windows/CPackEditorConfig.cmake -B build/package >/dev/null
  cp build/windows/packaging/windows/msi/daro-editor-*-win64.msi build/package/
fi
rm -rf build/package/_CPack_Packages
ls build/package/*
