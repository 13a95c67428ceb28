#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster on 127.0.0.1 and a free port.
# Usage: pg-test-server.sh start DIR   -> prints the ODBC connection string
#        pg-test-server.sh stop DIR
set -euo pipefail
cmd="$1"; dir="$2"
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/bash -c "$*"; else bash -c "$*"; fi
}
case "$cmd" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
    as_pg "'$PGBIN/initdb' -D '$dir/data' -A trust -U postgres -E UTF8 >'$dir/initdb.log' 2>&1" \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_pg "'$PGBIN/pg_ctl' -D '$dir/data' -l '$dir/server.log' -w -o \"-p $port -k '$dir' -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200\" start >/dev/null" \
      || { cat "$dir/server.log" >&2; exit 1; }
    echo "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=$port;UID=postgres;PWD=;"
    ;;
  stop)
    as_pg "'$PGBIN/pg_ctl' -D '$dir/data' -m fast stop >/dev/null 2>&1" || true
    rm -rf "$dir"
    ;;
esac
