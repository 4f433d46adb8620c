#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it. Options are passed
# to the program (for example --home DIR).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
build_release
exec ./build/src/app/vantor "$@"
