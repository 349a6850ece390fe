#!/usr/bin/env bash
# Installs what the editor needs and is missing, builds the editor (the editor preset:
# no tests, benchmarks, fuzzing or packaging, into build/editor) and starts it in the
# current folder (where it keeps its settings, opcje.dat). Arguments go to the editor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if ! "$root/scripts/install-deps.sh" --editor; then
  echo "Edytora nie zbudowano. Gdy pakiety będą na miejscu, uruchom $0 ponownie." >&2
  exit 1
fi
(
  cd "$root"
  cmake --preset editor >/dev/null
  cmake --build --preset editor
)
exec "$root/build/editor/app/daro-editor" "$@"
