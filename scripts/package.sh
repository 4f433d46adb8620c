#!/usr/bin/env bash
# Builds the Release tree and makes the .deb with cpack into build/package
# (its dependencies are read from the built programs by dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${DELIVERY_PACKAGES[@]}"
build_release
cpack --config build/CPackConfig.cmake -B build/package
ls -1 build/package/*.deb
