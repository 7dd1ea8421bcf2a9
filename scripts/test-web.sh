#!/usr/bin/env bash
# The browser build's tests: builds the page (scripts/build-web.sh), serves it on a free
# local port and plays it in Debian's headless Chromium through the DevTools protocol,
# with emulated touch at 915x412 and 412x915 (web/test/page-test.js).
#   bash scripts/test-web.sh                   # SKY_WEB_NO_BUILD=1: test build/web as it is
#   bash scripts/test-web.sh --screenshot PNG  # also keeps the phone layout's picture
set -euo pipefail
cd "$(dirname "$0")/.."
CACHE=${SKY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyhop-web}
SHOT=""
if [ "${1:-}" = "--screenshot" ]; then
  SHOT=$(realpath -m "$2")
fi

if ! command -v chromium >/dev/null || ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  # nodejs may come from elsewhere already; only what is missing is installed.
  want=(chromium)
  command -v node >/dev/null || want+=(nodejs)
  command -v npm >/dev/null || want+=(npm)
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${want[@]}"
fi
# The DevTools client's one package, from the npm registry, kept beside the other web caches.
NODE_DIR=$CACHE/node
if [ ! -d "$NODE_DIR/node_modules/ws" ]; then
  mkdir -p "$NODE_DIR"
  npm install --no-save --no-audit --no-fund --prefix "$NODE_DIR" ws@8 >/dev/null
fi

[ -n "${SKY_WEB_NO_BUILD:-}" ] || bash scripts/build-web.sh

PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash scripts/serve-web.sh "$PORT" >/dev/null &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -fsS -o /dev/null "http://127.0.0.1:$PORT/index.html" 2>/dev/null && break
  sleep 0.1
done
echo "test-web: playing http://127.0.0.1:$PORT/ in headless Chromium"
NODE_PATH=$NODE_DIR/node_modules node web/test/page-test.js "http://127.0.0.1:$PORT/" $SHOT
