#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster and
# runs every test; database tests run on SQLite and on PostgreSQL. The cluster
# is stopped at the end, also when something fails.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
# Only src/core talks to the database.
bash scripts/check-layers.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_release

PGDIR="$PWD/build/pgtest"
export VANTOR_TEST_PGPORT=${VANTOR_TEST_PGPORT:-54329}
cleanup() { bash scripts/pg-test-cluster.sh stop "$PGDIR"; }
trap cleanup EXIT
bash scripts/pg-test-cluster.sh start "$PGDIR"
export VANTOR_TEST_PGHOST="$PGDIR"
export VANTOR_TEST_PGUSER=postgres
export VANTOR_REQUIRE_PG=1
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
