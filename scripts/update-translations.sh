#!/usr/bin/env bash
# Refreshes translations/kestrel_zh_CN.ts from the sources (tr() texts and the .ui files),
# keeping every translation already made; open the file with Qt Linguist to translate.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
"$LUPDATE" -silent -no-obsolete -disable-heuristic sametext -disable-heuristic similartext -disable-heuristic number -locations none -recursive src -ts translations/kestrel_zh_CN.ts
