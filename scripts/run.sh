#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Without a display the
# game runs a short headless demo and says so. Extra arguments go to skyhop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS="${JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS"
APP=build/release/src/app/skyhop
if [ -x "$APP" ]; then
  exec "$APP" "$@"
fi
echo "skyhop: the app is not built yet; running the engine self-check instead"
exec ctest --preset release -R 'LifeCycle|Routines'
