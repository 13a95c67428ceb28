#!/usr/bin/env bash
# Sets up and starts Kestrel on its embedded default: a demo program folder with an SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
HOME_DIR="${KESTREL_HOME:-$HOME/.local/share/kestrel-demo}"
exec build/kestrel --home "$HOME_DIR" "$@"
