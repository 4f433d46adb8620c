#!/usr/bin/env bash
# The command line runs where there is no desktop (servers, cron), so it links
# no Qt Widgets and no Qt PrintSupport (which pulls Widgets in): ldd lists
# every library the program loads, also those loaded through others.
# Usage: scripts/check-cli-links.sh path/to/vantorctl
set -u
program="${1:?usage: $0 path/to/vantorctl}"
if [ ! -x "$program" ]; then
  echo "check-cli-links: no program at $program" >&2
  exit 2
fi
libs=$(ldd "$program") || { echo "check-cli-links: ldd failed on $program" >&2; exit 2; }
if echo "$libs" | grep -q "not found"; then
  echo "check-cli-links: $program has libraries that are not found:" >&2
  echo "$libs" | grep "not found" >&2
  exit 2
fi
bad=$(echo "$libs" | grep -Ei 'libQt6(Widgets|PrintSupport)')
if [ -n "$bad" ]; then
  echo "check-cli-links: $program loads widget libraries:" >&2
  echo "$bad" >&2
  exit 1
fi
echo "check-cli-links: $program loads no Qt Widgets"
