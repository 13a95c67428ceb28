#!/bin/bash
# Converts the committed fixture and a generated mid-size file into a new SQLite file
# (build/tests/dbconv/convert_dump) and writes every table's rows, sorted, to OUT.
#   compare_stored.sh BUILD_DIR OUT [C,L,P]
# Run it before and after a change of the conversion and diff the two outputs.
set -euo pipefail
build=$1 out=$2 sizes=${3:-1000,2000,40000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/convert-dump.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/tests/dbconv/convert_dump" --large "$sizes" "$work/out.db" "$work/mid.mdb" "$here/../fixtures/legacy_small.mdb"
{
  for t in $(sqlite3 "$work/out.db" "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"); do
    sqlite3 "$work/out.db" ".mode quote" "SELECT '$t', * FROM \"$t\"" | sort
  done
} > "$out"
wc -l "$out"
