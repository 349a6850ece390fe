#!/bin/sh
# daro-editor.exe as a designer meets it: under Wine on an X server in memory, with the
# system's windows platform (a real window, Wine's own save dialog), in a Wine prefix of
# its own booted on that display. The editor reads the script named on its command line;
# from outside, F2 saves it (compiling first) through the save dialog, Alt+X ends it. The
# saved bytes must be daro-script normalise's.
#
#   EditorUnderWine.sh WINE_RUN EDITOR_EXE DARO_SCRIPT_EXE SCRIPT
#
# Run inside xvfb-run. Each wait has a limit and names what it waited for.
set -eu
run=$(realpath "$1") editor=$(realpath "$2") daro_script=$(realpath "$3")
script=$(realpath "$4")

work=$(mktemp -d)
export WINEPREFIX="$work/wine"
cleanup() {
  # Ending the prefix's server ends every program of it, the editor too.
  "$run" --end
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "EditorUnderWine: $*" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
within() {
  limit=$1
  shift
  i=0
  until "$@"; do
    i=$((i + 1))
    [ $i -le $((limit * 10)) ] || return 1
    sleep 0.1
  done
}

mkdir "$work/skrypty"
cp "$script" "$work/skrypty/skrypt.txt"
# Booted here, on this display: a prefix booted without one would give its programs
# Wine's windowless driver.
DARO_WINE_DISPLAY=$DISPLAY "$run" --start
"$run" "$daro_script" normalise "$work/skrypty/skrypt.txt" "$work/expected.txt" ||
  fail "daro-script.exe normalise failed"

# Its exit code lands in a file, which says that it has ended.
(cd "$work/skrypty" && DARO_WINE_DISPLAY="$DISPLAY" "$run" "$editor" skrypt.txt \
  >"$work/editor.log" 2>&1; echo $? >"$work/editor.rc") &

# The main window, once it is shown; an editor that ends before is told at once.
find_main() {
  [ ! -f "$work/editor.rc" ] || fail "the editor ended before its window: $(cat "$work/editor.log")"
  main=$(xdotool search --onlyvisible --name "Edytor skrypt" 2>/dev/null | head -n 1)
  [ -n "$main" ]
}
within 120 find_main || fail "no editor window in 120 s: $(cat "$work/editor.log")"
# Without a window manager the keyboard goes to the window under the pointer.
xdotool mousemove --window "$main" 200 100
xdotool key F2

# The save dialog: a second window of the editor's, of a dialog's size.
find_dialog() {
  for w in $(xdotool search --onlyvisible --classname daro-editor.exe 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ "${width:-0}" -ge 300 ] && dialog=$w && return 0
  done
  return 1
}
within 120 find_dialog || fail "no save dialog after F2"
# Its file name field has the focus.
target="$work/skrypty/zapisany.txt"
xdotool mousemove --window "$dialog" 200 100
xdotool type --delay 20 "Z:$(echo "$target" | tr / '\\')"
xdotool key Return
within 120 test -s "$target" || fail "nothing saved to $target"

xdotool mousemove --window "$main" 200 100
xdotool key alt+x
within 120 test -f "$work/editor.rc" || fail "the editor did not end after Alt+X"
[ "$(cat "$work/editor.rc")" = 0 ] ||
  fail "the editor ended with $(cat "$work/editor.rc"): $(cat "$work/editor.log")"

cmp "$target" "$work/expected.txt" || fail "the saved script differs from daro-script normalise"
echo "daro-editor.exe read, saved and closed; the saved script is normalise's, $(wc -c <"$target") bytes."
