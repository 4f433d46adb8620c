#!/usr/bin/env bash
# Only src/core talks to the database: screens, the report engine, the shell
# and the command-line tool call core gateways. Fails (listing the lines)
# when the database API is used anywhere else under src/.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#include[[:space:]]*[<"](core/Database\.h|QSql)|\bQSql[A-Za-z]+\b|\bDb::|\bTransaction\b|\bPreparedStatement\b|->setQuery\(|\.setQuery\(|applyUpdates\('
hits=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.h' | grep -v '^src/core/' || true)
if [ -n "$hits" ]; then
  echo "Database API used outside src/core (call a core gateway instead):" >&2
  echo "$hits" >&2
  exit 1
fi
echo "Layering check passed: only src/core uses the database API."
