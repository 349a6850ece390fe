#!/bin/sh
# daro-script.exe writing to a Windows console. Wine gives a program a console when its
# standard streams are a terminal, so `script` runs it on a pseudo-terminal; the console
# shows on that terminal in UTF-8. The Polish letters of the messages on both streams
# must come out as the letters, not as the console code page's reading of UTF-8 bytes.
# Usage: ConsoleTest.sh WINE-RUN DARO-SCRIPT.EXE
set -eu
run=$1
exe=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[Level]\r\n' >"$dir/plain.txt"
printf '[Title]\r\n[Options]\r\n[Language]\r\nFile=\t0,a.txt\r\n[Level]\r\n' >"$dir/good.txt"

script -qec "'$run' '$exe' check '$dir/plain.txt'; echo \"exit \$?\"; '$run' '$exe' check '$dir/good.txt'; echo \"exit \$?\"" \
  /dev/null </dev/null >"$dir/screen.raw"
# The console draws with terminal sequences: a cursor move right stands for blanks.
perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' \
  "$dir/screen.raw" >"$dir/screen.txt"

cat >"$dir/expected.txt" <<END
$dir/plain.txt: Nieprawidłowy plik skryptu !
exit 1
$dir/good.txt: skrypt poprawny, 1 plansza, 1 język
exit 0
END
if ! diff -u "$dir/expected.txt" "$dir/screen.txt"; then
  echo "the console showed other text than expected" >&2
  exit 1
fi
