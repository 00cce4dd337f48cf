#!/usr/bin/env bash
# Brings translations/velmora_en.ts up to date with the texts in the sources: new texts come in
# unfinished, texts no longer used are dropped. The file keeps no source lines, so that it changes
# only when a text does. Translate the unfinished ones (Qt Linguist, or by hand in the file) before
# committing; the tests fail while any is left.
#
#     scripts/update-translations.sh [TS_FILE]      (default translations/velmora_en.ts)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ts=${1:-$root/translations/velmora_en.ts}
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
# The folders of the windows and the model code they show texts of; tests, tools, benchmarks and
# fuzz targets have no window.
folders=()
for d in "$root"/*/; do
    name=$(basename "$d")
    case $name in tests | tools | bench | fuzz | data | translations | scripts | build*) continue ;; esac
    [ -f "$d/CMakeLists.txt" ] && folders+=("$d")
done
"$lupdate" -silent -no-obsolete -locations none -source-language ja -target-language en \
    -extensions cpp,h -I "$root" "${folders[@]}" -ts "$ts"
