#!/usr/bin/env bash
# Quick start: install what is missing, build the application, start it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
app=build/release/src/app/vantorel
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Vantorel is a desktop application and needs a display." >&2
  echo "No DISPLAY or WAYLAND_DISPLAY is set. On a machine without a screen, run:" >&2
  echo "    xvfb-run -a $app" >&2
  exit 1
fi
exec "$app" "$@"
