#!/usr/bin/env bash
# Sets up, builds, starts a PostgreSQL test server and runs every test on SQLite and PostgreSQL.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
scripts/setup.sh
# No file includes a header of a subsystem on its own floor or above (README, Layout).
python3 scripts/check_includes.py

pgdir="$(mktemp -d /tmp/kestrel-pg.XXXXXX)"
trap '"$ROOT/scripts/pg-test-server.sh" stop "$pgdir"' EXIT
KESTREL_PG_CONNSTR="$(scripts/pg-test-server.sh start "$pgdir")"
export KESTREL_PG_CONNSTR
export QT_QPA_PLATFORM=offscreen

cd "$ROOT/build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
