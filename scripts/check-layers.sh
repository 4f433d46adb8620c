#!/usr/bin/env bash
# The floors of the program and what each may use (docs/architecture.md):
#   - only src/core talks to the database: screens, the report engine, the
#     shell and the command-line tool call core gateways;
#   - a folder includes only the floors beneath it (core <- report <- ui <-
#     documents, registers, masterdata, admin <- shell <- app); the four
#     subsystems do not include each other's screens; vantorctl uses core and
#     the report engine;
#   - core includes no widget header, and no header climbs out of its folder.
# Fails listing every offending line. `check-layers.sh DIR` checks another
# tree laid out the same way (the test plants faults in a copy).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
failed=0

report() {
  echo "$1" >&2
  echo "$2" >&2
  failed=1
}

pattern='#include[[:space:]]*[<"](core/Database\.h|QSql)|\bQSql[A-Za-z]+\b|\bDb::|\bTransaction\b|\bPreparedStatement\b|->setQuery\(|\.setQuery\(|applyUpdates\('
hits=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.h' | grep -v '^src/core/' || true)
[ -n "$hits" ] && report "Database API used outside src/core (call a core gateway instead):" "$hits"

declare -A allowed=(
  [core]="core"
  [report]="core report"
  [ui]="core report ui"
  [documents]="core report ui documents"
  [registers]="core report ui registers"
  [masterdata]="core report ui masterdata"
  [admin]="core report ui admin"
  [shell]="core report ui shell"
  [cli]="core report cli"
  [app]="core report ui documents registers masterdata admin shell app"
)
floors="core|report|ui|documents|registers|masterdata|admin|shell|app|cli"
for dir in src/*/; do
  floor=$(basename "$dir")
  [ -n "${allowed[$floor]+x}" ] || { report "A folder without a floor: $dir (add it to scripts/check-layers.sh)" ""; continue; }
  may="${allowed[$floor]}"
  bad=$(grep -rnE "#include[[:space:]]*\"($floors)/" "$dir" --include='*.cpp' --include='*.h' \
    | awk -F'"' -v may=" $may " '{ split($2, a, "/"); if (index(may, " " a[1] " ") == 0) print }' || true)
  [ -n "$bad" ] && report "src/$floor includes a floor it may not use (it may use: $may):" "$bad"
done

climbs=$(grep -rnE '#include[[:space:]]*"\.\./' src --include='*.cpp' --include='*.h' || true)
[ -n "$climbs" ] && report "Headers included by a path out of their folder (name the floor instead):" "$climbs"

qt_headers=$( (qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6) | head -1)
if [ -d "$qt_headers/QtWidgets" ]; then
  widgets=$(ls "$qt_headers/QtWidgets" | grep -vE '\.h$|^qt' | paste -sd'|' -)
  hits=$(grep -rnE "#include[[:space:]]*<(QtWidgets/)?($widgets)>" src/core --include='*.cpp' --include='*.h' || true)
  [ -n "$hits" ] && report "src/core includes widget headers (core has no widgets):" "$hits"
fi

[ "$failed" -eq 0 ] || exit 1
echo "Layering check passed: only src/core uses the database API, and every floor includes only the floors beneath it."
