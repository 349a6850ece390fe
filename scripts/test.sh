#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite with g++
# under the C locale, the suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# under the level designers' own locale (pl_PL.UTF-8, a decimal comma), the core,
# daro-script and the editor as Windows programs under Wine, the desktop package's and the
# Windows zips' checks, the editor's installer under Wine, and the fuzz targets of the
# readers for 60 seconds in all.
#
# Under CI (CI=true, which .ci/run sets) nothing may be left out: a missing tool or the
# missing Qt for the Windows editor fails the run, where a user's run goes on without
# what it serves and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${CI-}" in
true | TRUE | True | 1 | yes) ci=true ;;
*) ci=false ;;
esac

scripts/install-deps.sh

scratch=$(mktemp -d)
wineserver=/usr/lib/wine/wineserver64
cleanup() {
  # The Wine server of this run's prefix ends before its folder goes.
  if [ -d "$scratch/wine" ]; then WINEPREFIX="$scratch/wine" "$wineserver" -k 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The suite under both locales a test must pass in. Each test that depends on the locale
# sets the one it needs itself (CommaLocale, PolishUser; the widget tests start in C), so
# the second locale costs no run of its own.
LANG=C LC_ALL=C cmake --workflow --preset default
LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 cmake --workflow --preset asan

# Windows: a fresh, headless Wine prefix of this run's own.
WINEPREFIX="$scratch/wine" cmake --workflow --preset windows
WINEPREFIX="$scratch/wine" "$wineserver" -k 2>/dev/null || true

# The desktop package: built, its desktop entry validated, unpacked into a scratch folder,
# its manual compared with the source, and its daro-script run on a fixture.
fail() {
  echo "package check: $*" >&2
  exit 1
}
scripts/package.sh
deb=$(ls build/package/*.deb)
unpacked="$scratch/package"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/daro-editor.desktop"
for f in usr/bin/daro-editor usr/share/man/man1/daro-script.1.gz \
  usr/share/icons/hicolor/scalable/apps/daro-editor.svg \
  usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/daro-editor.png; do
  [ -s "$unpacked/$f" ] || fail "$f is missing"
done
# The designers' manual, every page of it.
diff -r docs/podrecznik "$unpacked/usr/share/doc/daro-script-editor/podrecznik" ||
  fail "the package's manual (usr/share/doc/daro-script-editor/podrecznik) is not docs/podrecznik"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "no dependency on Qt: $depends"
# Without Qt's translations its own dialogs speak English on a Polish system.
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-translations-l10n* ]] || fail "Qt's translations not recommended"
script="$unpacked/usr/bin/daro-script"
fixture=tests/fixtures/package-check
version=$("$script" --version)
[ "$version" = "daro-script $(dpkg-deb -f "$deb" Version)" ] || fail "--version gave $version"
summary=$("$script" check $fixture/script.txt)
[ "$summary" = "$fixture/script.txt: skrypt poprawny, 2 plansze, 2 języki" ] ||
  fail "check gave $summary"
"$script" normalise $fixture/script.txt | cmp - $fixture/normalised.txt ||
  fail "normalise differs from $fixture/normalised.txt"
echo "Pakiet $(basename "$deb") sprawdzony."

# The Windows zip: unpacked, and its daro-script.exe checks a script's files under Wine, in
# the fixture's folder with its opcje.dat, where one level file is missing.
zip=$(ls build/package/daro-script-*-win64.zip)
mkdir "$scratch/zip"
(cd "$scratch/zip" && unzip -q "$OLDPWD/$zip")
[ -s "$scratch/zip/daro-script.txt" ] || fail "the zip has no manual"
grep -q -- "--files" "$scratch/zip/daro-script.txt" || fail "the zip's manual does not tell of --files"
winerun="$PWD/build/windows/wine-run.sh"
set +e
checked=$(cd tests/fixtures/files-check &&
  WINEPREFIX="$scratch/wine" "$winerun" "$scratch/zip/daro-script.exe" check --files script.txt 2>&1)
status=$?
set -e
WINEPREFIX="$scratch/wine" "$winerun" --end
expected=$(printf 'script.txt:14: Plansza 2: Beta: %s: brak pliku' 'edytor\data\beta.RE4')
[ "$status" = 1 ] || fail "the zip's check --files ended with $status"
[ "$checked" = "$expected" ] || fail "the zip's check --files gave: $checked"
echo "Archiwum $(basename "$zip") sprawdzone pod Wine."

# The editor's zip and installer, made when the Windows build has the editor. The zip:
# unpacked, its texts the designers' (CZYTAJ.txt with CR LF, the manual), and its
# daro-editor.exe started under Wine on an X server in memory, where it reads a script,
# saves it through the save dialog and ends; the saved bytes are its daro-script.exe's
# normalise. The installer: installed, its editor run so, uninstalled and upgraded under
# Wine in the run's prefix (tests/support/MsiUnderWine.sh).
if [ -f build/windows/CPackEditorConfig.cmake ]; then
  editor_zip=$(ls build/package/daro-editor-*-win64.zip)
  mkdir "$scratch/editor-zip"
  (cd "$scratch/editor-zip" && unzip -q "$OLDPWD/$editor_zip")
  for f in daro-editor.exe daro-script.exe CZYTAJ.txt; do
    [ -s "$scratch/editor-zip/$f" ] || fail "the editor's zip has no $f"
  done
  [ ! -e "$scratch/editor-zip/README.txt" ] || fail "the editor's zip has the developers' README.txt"
  cmp packaging/windows/CZYTAJ.txt "$scratch/editor-zip/CZYTAJ.txt" ||
    fail "the editor's zip's CZYTAJ.txt is not packaging/windows/CZYTAJ.txt"
  ! grep -qv $'\r$' "$scratch/editor-zip/CZYTAJ.txt" || fail "the editor's zip's CZYTAJ.txt has a line without CR LF"
  diff -r docs/podrecznik "$scratch/editor-zip/podrecznik" ||
    fail "the editor's zip's manual (podrecznik) is not docs/podrecznik"
  xvfb-run -a -s "-screen 0 1280x1024x24" sh tests/support/EditorUnderWine.sh "$winerun" \
    "$scratch/editor-zip/daro-editor.exe" "$scratch/editor-zip/daro-script.exe" \
    tests/fixtures/package-check/script.txt || fail "the editor from $(basename "$editor_zip") failed under Wine"
  echo "Archiwum $(basename "$editor_zip") sprawdzone pod Wine."

  msi=$(ls build/package/daro-editor-*-win64.msi)
  WINEPREFIX="$scratch/wine" xvfb-run -a -s "-screen 0 1280x1024x24" sh tests/support/MsiUnderWine.sh \
    "$winerun" "$msi" build/windows/packaging/windows/daro-editor.wxs build/windows/packaging/windows/msi-files \
    tests/fixtures/package-check/script.txt || fail "the installer $(basename "$msi") failed under Wine"
  echo "Instalator $(basename "$msi") sprawdzony pod Wine."
elif [ $ci = true ]; then
  fail "the Windows build has no editor (no static Qt for MinGW-w64): its zip and installer cannot be checked"
else
  echo "WARNING: the Windows build has no editor (no static Qt for MinGW-w64): its zip and installer were not made or checked" >&2
fi

fuzz/run.sh "${DARO_FUZZ_SECONDS:-60}"
