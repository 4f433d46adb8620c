#!/usr/bin/env bash
# The layering check fails on each kind of fault planted in a copy of the
# sources (naming the planted file) and passes on the tree as it is.
set -uo pipefail
root="$1"
check="$root/scripts/check-layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

bash "$check" "$root" >/dev/null 2>&1 || { echo "FAIL: the committed tree does not pass"; fails=1; }

# One copy of the sources; each fault is planted in it and taken out again.
mkdir -p "$tmp/tree" && cp -r "$root/src" "$tmp/tree/src"

plant() {
  local name="$1" file="$2" line="$3"
  cp "$tmp/tree/$file" "$tmp/kept"
  echo "$line" >>"$tmp/tree/$file"
  local out
  if out=$(bash "$check" "$tmp/tree" 2>&1); then
    echo "FAIL: $name passed the check"
    fails=1
  elif ! grep -q "$file" <<<"$out"; then
    echo "FAIL: $name: the message does not name $file"
    fails=1
  else
    echo "ok: $name refused"
  fi
  cp "$tmp/kept" "$tmp/tree/$file"
}

plant "a screen header included from core" src/core/Documents.cpp '#include "ui/Messages.h"'
plant "another subsystem's screen" src/documents/QuoteFrm.cpp '#include "masterdata/GoodsFrm.h"'
plant "the shell from the command line" src/cli/main.cpp '#include "shell/MainFrm.h"'
plant "a widget in core" src/core/Money.cpp '#include <QLineEdit>'
plant "an SQL type in a screen" src/ui/ScreenFrame.h 'QSqlQuery leaked();'
plant "a path out of the folder" src/registers/SendFrm.cpp '#include "../masterdata/GoodsFrm.h"'

bash "$check" "$tmp/tree" >/dev/null 2>&1 || { echo "FAIL: the copy with every fault taken out again does not pass"; fails=1; }
[ "$fails" -eq 0 ] && echo PASS
exit "$fails"
