#!/bin/sh
# daro-editor.exe as a designer meets it: under Wine on an X server in memory, with the
# system's windows platform (a real window, Wine's own save dialog), in a Wine prefix of
# its own booted on that display. The editor reads the script named on its command line;
# from outside, F2 saves it (compiling first) through the save dialog, Alt+X ends it. The
# saved bytes must be daro-script normalise's.
#
#   EditorUnderWine.sh WINE_RUN EDITOR_EXE DARO_SCRIPT_EXE SCRIPT
#
# Run inside xvfb-run. A key sent to a window that does not take keys yet is lost, so each
# key is sent again until what it does shows. Every wait has a limit and names what it
# waited for, and all of them together fit in DARO_WINE_EDITOR_SECONDS (default 270), well
# inside the test's own limit of 300 s: a slow run fails with this script's message.
set -euf
run=$(realpath "$1") editor=$(realpath "$2") daro_script=$(realpath "$3")
script=$(realpath "$4")

started=$(date +%s)
budget=${DARO_WINE_EDITOR_SECONDS:-270}

work=$(mktemp -d)
export WINEPREFIX="$work/wine"
cleanup() {
  # Ending the prefix's server ends every program of it, the editor too.
  "$run" --end
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  printf 'EditorUnderWine: %s\n' "$*" >&2
  exit 1
}

now() { date +%s; }
# The seconds left of the whole run's time.
left() {
  left_now=$((started + budget - $(now)))
  [ $left_now -gt 0 ] || left_now=0
  echo $left_now
}

# Runs a command, ended when the run's time ends.
in_time() {
  in_time_limit=$(left)
  [ "$in_time_limit" -gt 0 ] || return 124
  timeout "$in_time_limit" "$@"
}

# Waits up to $1 seconds, fewer when the run's time ends first, for the command after it
# to succeed.
within() {
  within_limit=$1
  shift
  [ "$within_limit" -le "$(left)" ] || within_limit=$(left)
  within_end=$(($(now) + within_limit))
  until "$@"; do
    [ "$(now)" -lt "$within_end" ] || return 1
    sleep 0.2
  done
}

# Sends keys to a window (the command SEND, given the window) until the command after "--"
# succeeds, waiting EACH seconds for it after each time and LIMIT seconds in all.
#   press LIMIT EACH WINDOW "WHAT IS AWAITED" SEND -- COMMAND...
press() {
  press_limit=$1 press_each=$2 press_window=$3 press_what=$4 press_send=$5
  shift 6
  press_from=$(now)
  press_sent=0
  while :; do
    # Without a window manager the keyboard goes to the window under the pointer.
    xdotool mousemove --window "$press_window" 200 100 2>/dev/null || true
    "$press_send" "$press_window" 2>/dev/null || true
    press_sent=$((press_sent + 1))
    within "$press_each" "$@" && return 0
    if [ $(($(now) - press_from)) -ge "$press_limit" ] || [ "$(left)" -eq 0 ]; then
      fail "$press_what: not seen in $(($(now) - press_from)) s, the keys sent $press_sent times"
    fi
  done
}

mkdir "$work/skrypty"
cp "$script" "$work/skrypty/skrypt.txt"
# Booted here, on this display: a prefix booted without one would give its programs
# Wine's windowless driver.
in_time env DARO_WINE_DISPLAY="$DISPLAY" "$run" --start ||
  fail "the Wine prefix did not boot on $DISPLAY within the run's time"
in_time "$run" "$daro_script" normalise "$work/skrypty/skrypt.txt" "$work/expected.txt" ||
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
within 120 find_main || fail "no editor window in $(($(now) - started)) s: $(cat "$work/editor.log")"

# The save dialog: a second window of the editor's, of a dialog's size.
find_dialog() {
  for w in $(xdotool search --onlyvisible --classname daro-editor.exe 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ "${width:-0}" -ge 300 ] && dialog=$w && return 0
  done
  return 1
}
send_f2() { xdotool key F2; }
press 60 10 "$main" "the save dialog after F2" send_f2 -- find_dialog

# Its file name field has the focus; what it holds is replaced. Sent again only while the
# dialog is still shown: once it has closed, the file is on its way.
target="$work/skrypty/zapisany.txt"
dialog_shown() {
  xdotool search --onlyvisible --classname daro-editor.exe 2>/dev/null | grep -qx "$dialog"
}
saved_or_closed() { test -s "$target" || ! dialog_shown; }
send_name() {
  xdotool key End shift+Home
  xdotool type --delay 20 "Z:$(printf '%s' "$target" | tr / '\\')"
  xdotool key Return
}
press 90 30 "$dialog" "the save dialog taking the name $target" send_name -- saved_or_closed
within 30 test -s "$target" || fail "the save dialog closed, but nothing was saved to $target"

ended() { test -f "$work/editor.rc"; }
send_alt_x() { xdotool key alt+x; }
press 60 10 "$main" "the editor's end after Alt+X" send_alt_x -- ended
[ "$(cat "$work/editor.rc")" = 0 ] ||
  fail "the editor ended with $(cat "$work/editor.rc"): $(cat "$work/editor.log")"

cmp "$target" "$work/expected.txt" || fail "the saved script differs from daro-script normalise"
echo "daro-editor.exe read, saved and closed in $(($(now) - started)) s; the saved script is normalise's, $(wc -c <"$target") bytes."
