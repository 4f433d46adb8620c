#!/usr/bin/env bash
# Builds the programs as Debian builds its packages and makes the .deb with
# cpack into build/package: the compiler and linker flags of dpkg-buildflags
# with every hardening feature (stack protector, _FORTIFY_SOURCE, relro and
# bind-now, PIE), the binaries stripped and their debug symbols in a separate
# vantor-dbgsym package; then lintian reads the result.
# The tree is build/deb, apart from the developers' build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${DELIVERY_PACKAGES[@]}"

# The flags Debian's own packages are built with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CXXFLAGS and LDFLAGS from the environment on its first run but
# not CPPFLAGS (where _FORTIFY_SOURCE is): it goes in front of the C++ flags.
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
# The maintainer named in the package: VANTOR_MAINTAINER="名称 <address>".
maintainer=()
[ -n "${VANTOR_MAINTAINER:-}" ] && maintainer=(-DVANTOR_MAINTAINER="$VANTOR_MAINTAINER")
if [ ! -f build/deb/CMakeCache.txt ] || [ ${#maintainer[@]} -gt 0 ]; then
  # Build type None: only the flags above, none of CMake's own -O3.
  cmake -S . -B build/deb "${gen[@]}" -DCMAKE_BUILD_TYPE=None -DVANTOR_BUILD_TESTS=OFF "${maintainer[@]}"
fi
cmake --build build/deb --parallel "$(nproc)"
rm -rf build/package
cpack --config build/deb/CPackConfig.cmake -B build/package
# The debug symbols of the stripped programs, in files of their own laid out
# as gdb looks them up by build id (/usr/lib/debug/.build-id/xx/rest.debug),
# whether or not cpack made a -dbgsym package of them.
for program in build/deb/src/app/vantor build/deb/src/cli/vantorctl; do
  id=$(readelf -n "$program" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
  [ -n "$id" ] || continue
  mkdir -p "build/package/debug/.build-id/${id:0:2}"
  objcopy --only-keep-debug --compress-debug-sections "$program" "build/package/debug/.build-id/${id:0:2}/${id:2}.debug"
done
ls -1 build/package/*.deb build/package/*.ddeb 2>/dev/null || true
find build/package/debug -name '*.debug' 2>/dev/null || true
deb=$(ls build/package/vantor_*.deb)
if command -v lintian >/dev/null 2>&1; then
  lintian --info "$deb" || true
fi
