#!/usr/bin/env bash
# Sets up and starts Kestrel on its embedded default: a demo program folder with an SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --program
HOME_DIR="${KESTREL_HOME:-$HOME/.local/share/kestrel-demo}"

# Kestrel is a desktop program: it needs a display unless a Qt platform was chosen by hand.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MSG
Kestrel is built (build/kestrel) but this session has no display to show its window.
Start it from a desktop session with:
    bash scripts/run.sh
or on a machine without a screen, in a virtual display that a VNC viewer can reach, for example:
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c 'x11vnc -display \$DISPLAY -forever -nopw -localhost & build/kestrel --home "$HOME_DIR"'
(x11vnc is the Debian package x11vnc; connect a VNC viewer to localhost:5900).
MSG
  exit 1
fi
exec build/kestrel --home "$HOME_DIR" "$@"
