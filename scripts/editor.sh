#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. Arguments go to the editor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target daro-editor daro-script
exec "$root/build/default/app/daro-editor" "$@"
