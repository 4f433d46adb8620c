#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: its own data folder, a unix
# socket inside it, no TCP port. Usage: pg-test-cluster.sh start|restart|stop DIR
# (restart: the server goes down and comes back with the same options, as
# after an administrator's restart; the connections of running programs drop).
set -euo pipefail
cmd=$1
dir=$2
PGBIN=/usr/lib/postgresql/15/bin
PORT=${VANTOR_TEST_PGPORT:-54329}

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres:postgres "$dir"
      # The server runs as postgres; it must be able to reach the folder.
      if ! runuser -u postgres -- test -w "$dir"; then
        echo "postgres cannot write $dir" >&2
        exit 1
      fi
    fi
    as_pg "$PGBIN/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_pg "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir -p $PORT -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  restart)
    as_pg "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_pg "$PGBIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    ;;
  *)
    echo "usage: $0 start|restart|stop DIR" >&2
    exit 2
    ;;
esac
