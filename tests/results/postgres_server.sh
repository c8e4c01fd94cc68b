#!/usr/bin/env bash
# A throwaway PostgreSQL 15 server for the results tests, in a temporary
# folder of its own, listening only on a Unix socket there.
#   postgres_server.sh run CMD ARGS...  starts one, runs CMD with MQT_TEST_PG
#       (a connection string to its database "postgres"), MQT_TEST_PG_DIR and
#       MQT_TEST_PG_CTL (this script) set, stops the server and removes the
#       folder whatever CMD does, and exits with CMD's status (77, skipped,
#       where PostgreSQL 15 is not installed)
#   postgres_server.sh kill DIR   stops the server at once, as a crash would
#   postgres_server.sh start DIR  starts it again on the same data
# initdb refuses root, so as root the server runs as the user nobody.
set -euo pipefail
bin=${MQT_PG_BIN:-/usr/lib/postgresql/15/bin}
password=line-secret

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

start() {
  as_owner "$bin/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 30 start >/dev/null
}

case "${1:-}" in
  kill)
    as_owner "$bin/pg_ctl" -D "$2/data" -m immediate -w stop >/dev/null
    ;;
  start)
    start "$2"
    ;;
  run)
    shift
    if [ ! -x "$bin/initdb" ]; then
      echo "PostgreSQL 15 is not installed ($bin); scripts/install-deps.sh installs it"
      exit 77
    fi
    dir=$(mktemp -d /tmp/mqt-pg.XXXXXX)
    cleanup() {
      as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
      rm -rf "$dir"
    }
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    chmod 0755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$dir"
    printf '%s\n' "$password" | as_owner tee "$dir/password" >/dev/null
    as_owner "$bin/initdb" -D "$dir/data" -U mqt --auth=scram-sha-256 \
      --pwfile="$dir/password" --no-locale -E UTF8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log"; exit 1; }
    # Only the socket in its own folder; fsync off, as a lost machine is
    # not what these tests try (a killed server still loses nothing).
    cat <<CONF | as_owner tee -a "$dir/data/postgresql.conf" >/dev/null
listen_addresses = ''
unix_socket_directories = '$dir'
max_connections = 150
fsync = off
full_page_writes = off
CONF
    start "$dir"
    export MQT_TEST_PG="host=$dir port=5432 user=mqt password=$password dbname=postgres"
    export MQT_TEST_PG_DIR=$dir
    export MQT_TEST_PG_CTL=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
    set +e
    "$@"
    status=$?
    set -e
    exit "$status"
    ;;
  *)
    echo "usage: $0 run CMD ARGS... | kill DIR | start DIR" >&2
    exit 2
    ;;
esac
