# Debian packages the program needs to build and run, and the extra ones the
# tests need. Sourced by run.sh and test.sh.

BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-charts-dev qt6-qpa-plugins
  libqt6sql6-sqlite libqt6sql6-psql
  libsqlite3-dev libsodium-dev libxlsxwriter-dev libzint-dev libfreexl-dev zlib1g-dev
  fonts-noto-cjk adwaita-icon-theme qt6-translations-l10n
)
# Sending documents by e-mail (SMTP through libcurl).
BUILD_PACKAGES+=(libcurl4-openssl-dev)
# The .xlsx container is read by libzip; the old DES-enciphered passwords by nettle.
BUILD_PACKAGES+=(libzip-dev nettle-dev)
TEST_PACKAGES=(postgresql-15 xvfb xauth poppler-utils python3)
# Backups of PostgreSQL databases (tests of backup and restore on the server).
TEST_PACKAGES+=(postgresql-client-15)
# The e-mail tests send to a small SMTP server of their own on the loopback address.
TEST_PACKAGES+=(python3-aiosmtpd)
# Making the .deb (scripts/package.sh): Debian's build flags and cpack's
# dependency lookup, the manual pages (made by a Python script from the
# programs' --help) and the check of the result.
DELIVERY_PACKAGES=(dpkg-dev python3 lintian)

# Installs whatever of the given packages is missing (apt-get; sudo when not root).
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds the Release tree in ./build.
build_release() {
  local gen=()
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build build --parallel "$(nproc)"
}
