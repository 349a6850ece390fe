#!/usr/bin/env bash
# Takes the pictures in docs/ again from the editor as it is now. Builds daro_screenshots
# (tests/support/Screenshots.cpp), which makes the real main window as the program does,
# reads the scripts of tests/fixtures/screenshots/, drives the window to each picture's
# state and grabs it, and runs it on an X server in memory with Qt's xcb platform, as on a
# designer's screen: a screen of a fixed size, the Polish locale, no desktop's theme. The
# picture at 200 % is taken in a run of its own with QT_SCALE_FACTOR=2.
#
#   scripts/screenshots.sh [NAME...]      NAME: a picture without ".png"; all by default
#
# The Windows editor's picture (windows-editor) is taken only when DARO_WINDOWS_EDITOR
# names a daro-editor.exe (e.g. build/windows/app/daro-editor.exe): it is started under
# Wine on the same kind of screen, reading the fixture's script, and the screen is
# grabbed. Otherwise docs/windows-editor.png stays as it is.
#
#   DARO_BUILD_DIR        the build folder (build/default), configured with the default
#                         preset when it is not yet
#   DARO_SCREENSHOTS_WORK the designer's folder of the pictures (/tmp/DARO), whose path shows
#                         in some of them; made afresh and removed at the end
#   DARO_WINE_RUN         the Windows build's wine-run.sh (beside the .exe's app/ folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fixtures="$root/tests/fixtures/screenshots"
docs="$root/docs"
build="${DARO_BUILD_DIR:-$root/build/default}"
work="${DARO_SCREENSHOTS_WORK:-/tmp/DARO}"
# A screen larger than any picture, the window at 200 % included; 96 dots an inch, as Qt
# takes an X screen with no setting of its own.
screen="-screen 0 1920x1200x24 -dpi 96"
marker=.daro-screenshots

fail() {
  echo "screenshots: $*" >&2
  exit 1
}

# The environment of a designer's session with the Polish locale and no desktop: no theme,
# style or scale of the machine's own reaches the pictures.
clean_env=(env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS
  -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_FONT_DPI -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION
  -u GNOME_DESKTOP_SESSION_ID -u KDE_FULL_SESSION -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY
  LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 LANGUAGE=pl QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/.runtime")

# The designer's folder, empty, and only ever one this script made.
fresh_work() {
  if [ -e "$work" ]; then
    [ -f "$work/$marker" ] || fail "$work is there and was not made by this script; set DARO_SCREENSHOTS_WORK"
    rm -rf "$work"
  fi
  mkdir -p "$work"
  touch "$work/$marker"
  mkdir -m 700 "$work/.runtime"
}

# Inside xvfb-run: the Windows editor under Wine, its screen grabbed once the window is
# drawn.
windows_picture() {
  local exe run out log main shot last tries geometry
  exe=$(realpath "$DARO_WINDOWS_EDITOR")
  run=$(realpath "${DARO_WINE_RUN:-$(dirname "$exe")/../wine-run.sh}")
  out="$docs/windows-editor.png"
  export WINEPREFIX="$work/wine"
  # Ending the prefix's server ends the editor too.
  trap "\"$run\" --end || true" EXIT
  # Booted on this display: a prefix booted without one gives its programs no windows.
  DARO_WINE_DISPLAY="$DISPLAY" "$run" --start
  mkdir -p "$work/skrypty"
  cp "$fixtures/script.txt" "$work/skrypty/script.txt"
  log="$work/wine-editor.log"
  (cd "$work/skrypty" && DARO_WINE_DISPLAY="$DISPLAY" "$run" "$exe" script.txt >"$log" 2>&1) &
  # Nothing under the pointer: it goes to the screen's corner.
  xdotool mousemove 1919 1199
  main=
  for tries in $(seq 600); do
    main=$(xdotool search --onlyvisible --name "Edytor skrypt" 2>/dev/null | head -n 1) || true
    [ -n "$main" ] && break
    sleep 0.2
  done
  [ -n "$main" ] || fail "no window of daro-editor.exe in 120 s: $(cat "$log")"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
  # Drawn: two grabs a moment apart are the same, with the script's text in the memo.
  shot="$work/windows-editor.png"
  last=
  for tries in $(seq 150); do
    import -window root -crop "$geometry" +repage "$shot"
    if [ -n "$last" ] && cmp -s "$shot" "$last"; then
      cp "$shot" "$out"
      echo "$out"
      return 0
    fi
    last="$work/windows-editor-last.png"
    cp "$shot" "$last"
    sleep 0.4
  done
  fail "the window of daro-editor.exe did not settle in 60 s"
}

if [ "${1-}" = --windows-inside-xvfb ]; then
  windows_picture
  exit 0
fi

names=("$@")
want() {
  [ ${#names[@]} -eq 0 ] && return 0
  local n
  for n in "${names[@]}"; do [ "$n" = "$1" ] && return 0; done
  return 1
}
at_100=()
for n in "${names[@]}"; do
  case $n in
  main-window-200 | windows-editor) ;;
  *) at_100+=("$n") ;;
  esac
done

command -v xvfb-run >/dev/null || "$root/scripts/install-deps.sh"
[ -f "$build/CMakeCache.txt" ] || cmake --preset default -B "$build" >/dev/null
cmake --build "$build" --target daro_screenshots
program="$build/tests/daro_screenshots"

trap 'rm -rf "$work"' EXIT
if [ ${#names[@]} -eq 0 ] || [ ${#at_100[@]} -gt 0 ]; then
  fresh_work
  xvfb-run -a -s "$screen" "${clean_env[@]}" "$program" "$fixtures" "$work" "$docs" "${at_100[@]}"
fi
if want main-window-200; then
  fresh_work
  xvfb-run -a -s "$screen" "${clean_env[@]}" QT_SCALE_FACTOR=2 \
    "$program" "$fixtures" "$work" "$docs" main-window-200
fi
if want windows-editor; then
  if [ -n "${DARO_WINDOWS_EDITOR-}" ]; then
    command -v import >/dev/null || fail "import (imagemagick) is needed for the Windows picture"
    command -v xdotool >/dev/null || fail "xdotool is needed for the Windows picture"
    fresh_work
    xvfb-run -a -s "$screen" "${clean_env[@]}" bash "$0" --windows-inside-xvfb
  else
    echo "screenshots: DARO_WINDOWS_EDITOR not set: docs/windows-editor.png kept as it is" >&2
  fi
fi
