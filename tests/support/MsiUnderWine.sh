#!/bin/sh
# The editor's installer as a designer meets it, under Wine in the prefix $WINEPREFIX (the
# test run's own). msiexec installs it quietly; the files, the Start menu shortcut and the
# uninstall entry with its icon must be there; the installed daro-editor.exe reads, saves
# and ends in a real window (EditorUnderWine.sh). msiexec uninstalls it: nothing of it may
# be left, and the user's own data stays. Then an installer of a higher version, built by
# wixl from the same source and files with a CZYTAJ.txt of its own, installed over this one
# replaces it: one product registered, with the newer version and the newer files; the
# older one cannot be installed over it again; it too uninstalls without a trace.
#
#   MsiUnderWine.sh WINE_RUN MSI WXS FILES SCRIPT
#
# MSI is daro-editor-VERSION-win64.msi, WXS the source it was built from, FILES the folder
# of the files it installs, SCRIPT a script for the editor to read. Run inside xvfb-run,
# for the editor's window. Each Wine step has a time limit and every check fails with a
# message of its own.
set -euf
run=$(realpath "$1") msi=$(realpath "$2") wxs=$(realpath "$3") files=$(realpath "$4")
script=$(realpath "$5")
: "${WINEPREFIX:?the Wine prefix to install into}"
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
# Wine's menu builder, were it to run, writes the desktop's menu entries of a Start menu
# shortcut here, not into the user's own menus; nothing may land here (it is switched off).
export XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config"
cleanup() {
  "$run" --end
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  printf 'MsiUnderWine: %s\n' "$*" >&2
  exit 1
}

version=$(basename "$msi" | sed -n 's/^daro-editor-\([0-9.]*\)-win64\.msi$/\1/p')
[ -n "$version" ] || fail "$msi is not named daro-editor-VERSION-win64.msi"
# The same version with its last number one higher.
newer=$(echo "$version" | awk -F. -v OFS=. '{ $NF = $NF + 1; print }')

name="Edytor skryptów do DARO"
drive_c="$WINEPREFIX/drive_c"
dir="$drive_c/Program Files/daro-editor"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# A Wine program, ended when it takes longer than any step here may.
wine_step() {
  timeout 300 "$run" "$@"
}
windows_path() {
  printf 'Z:%s' "$1" | tr / '\\'
}
msiexec() {
  wine_step msiexec "$1" "$(windows_path "$2")" /qn || fail "msiexec $1 $(basename "$2") ended with $?"
}

# The Start menu's shortcut: all users' menu for a machine's installation, the user's own
# where Wine puts it instead.
shortcut() {
  find "$drive_c/ProgramData/Microsoft/Windows/Start Menu" \
    "$drive_c/users" -name "$name.lnk" 2>/dev/null | head -n 1
}

# The uninstall entries (their registry keys) of products named as ours; Wine prints the
# Polish letters in the console's code page, the key names and "Edytor skrypt" in ASCII.
entries() {
  wine_step reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY_/ { key = $0 } /^ +DisplayName +REG_SZ +Edytor skrypt/ { print key }'
}
entry_value() {
  wine_step reg query "$1" /v "$2" | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# What the installer of VERSION from FOLDER leaves: its files whole, the shortcut, one entry.
check_installed() {
  check_version=$1 check_files=$2
  [ -d "$dir" ] || fail "$version: no folder $dir"
  diff -r "$check_files" "$dir" >"$work/diff" || fail "$dir is not the installer's files: $(cat "$work/diff")"

  link=$(shortcut)
  [ -n "$link" ] || fail "no Start menu shortcut \"$name.lnk\""
  # The shortcut's texts are UTF-16; without their zero bytes they read as ASCII.
  tr -d '\000' <"$link" >"$work/link"
  for part in 'Program Files\daro-editor\daro-editor.exe' --user-settings daro_editor.ico; do
    grep -qF -- "$part" "$work/link" || fail "the shortcut $link does not hold $part"
  done

  keys=$(entries)
  [ "$(printf '%s' "$keys" | grep -c .)" = 1 ] ||
    fail "not one uninstall entry of \"$name\" under $uninstall_key, but: ${keys:-none}"
  shown=$(entry_value "$keys" DisplayVersion)
  [ "$shown" = "$check_version" ] || fail "the uninstall entry shows version $shown, not $check_version"
  # Add or remove programs shows the product's icon, which Windows Installer keeps for it.
  code=${keys##*\\}
  icon="$drive_c/windows/Installer/$code/daro_editor.ico"
  cmp -s "$icon" "$check_files/daro-editor.ico" || fail "the uninstall entry $code has no icon $icon"
  products=$(wine_step reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
    tr -d '\r' | grep -F ProductIcon | grep -cF "$code\\daro_editor.ico" || true)
  [ "$products" = 1 ] || fail "the product $code does not name its icon in Windows Installer's registry"
}

check_removed() {
  [ ! -e "$dir" ] || fail "$dir is left after the uninstallation: $(find "$dir")"
  link=$(shortcut)
  [ -z "$link" ] || fail "the Start menu shortcut $link is left after the uninstallation"
  keys=$(entries)
  [ -z "$keys" ] || fail "the uninstall entry $keys is left after the uninstallation"
  [ ! -e "$drive_c/windows/Installer/$code" ] || fail "Windows Installer's folder of $code is left"
  cmp -s "$user_data" "$work/opcje.dat" || fail "the user's $user_data did not stay as it was"
}

wine_step --start || fail "the Wine prefix $WINEPREFIX did not start"
# The shortcut is for Windows' Start menu only: Wine's menu builder would copy it into the
# desktop's menus of this machine.
wine_step reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null ||
  fail "Wine's menu builder could not be switched off"

# The user's own data, as the editor started from the menu keeps it: never the installer's.
appdata=$(wine_step cmd /c 'echo %APPDATA%' | tr -d '\r' | sed 's/^[A-Za-z]://' | tr '\\' /)
[ -n "$appdata" ] || fail "Wine names no %APPDATA%"
user_data="$drive_c$appdata/daro-editor/opcje.dat"
mkdir -p "$(dirname "$user_data")"
printf 'C:\\Gra\\Edytor\r\n' >"$work/opcje.dat"
cp "$work/opcje.dat" "$user_data"

msiexec /i "$msi"
check_installed "$version" "$files"
echo "$(basename "$msi"): installed in $dir, the shortcut \"$name\" and the uninstall entry $code there."

sh "$here/EditorUnderWine.sh" "$run" "$dir/daro-editor.exe" "$dir/daro-script.exe" "$script" ||
  fail "the installed daro-editor.exe failed in a real window"

msiexec /x "$msi"
check_removed
echo "$(basename "$msi"): uninstalled, nothing left; the user's $(basename "$user_data") kept."

# The higher version, from the same files but for a CZYTAJ.txt that says which it is.
# wixl finds the files relative to the source's folder.
mkdir "$work/newer"
cp "$wxs" "$work/newer/daro-editor.wxs"
cp -R "$files" "$work/newer/files"
printf 'Wersja %s\r\n' "$newer" >>"$work/newer/files/CZYTAJ.txt"
newer_msi="$work/newer/daro-editor-$newer-win64.msi"
(cd "$work/newer" && wixl -a x64 -D Version="$newer" -D SourceDir=files -o "$newer_msi" daro-editor.wxs) ||
  fail "wixl could not build the installer of version $newer"

msiexec /i "$msi"
check_installed "$version" "$files"
msiexec /i "$newer_msi"
check_installed "$newer" "$work/newer/files"
# The older one over it stops (MajorUpgrade's downgrade condition) and changes nothing.
if wine_step msiexec /i "$(windows_path "$msi")" /qn; then
  fail "$(basename "$msi") was installed over the newer $newer"
fi
check_installed "$newer" "$work/newer/files"
echo "$(basename "$newer_msi") replaced $(basename "$msi"): one product, version $newer, its files; the older refused over it."
msiexec /x "$newer_msi"
check_removed

[ -z "$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f 2>/dev/null)" ] ||
  fail "Wine's menu builder wrote the desktop's menus: $(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f)"
echo "The installer checked under Wine."
