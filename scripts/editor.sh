#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it in the current folder (where it
# keeps its settings, opcje.dat). Arguments go to the editor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
(
  cd "$root"
  cmake --preset default >/dev/null
  cmake --build --preset default --target daro-editor daro-script
)
exec "$root/build/default/app/daro-editor" "$@"
