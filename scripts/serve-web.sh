#!/usr/bin/env bash
# Serves build/web (made by scripts/build-web.sh) over HTTP; the page does not load from
# file:// URLs. By default only this machine sees it, at http://127.0.0.1:8080/.
#   bash scripts/serve-web.sh [port]          # this machine's browser
#   bash scripts/serve-web.sh --lan [port]    # also a phone on the same network
set -euo pipefail
cd "$(dirname "$0")/.."
BIND=127.0.0.1
if [ "${1:-}" = "--lan" ]; then
  BIND=0.0.0.0
  shift
fi
PORT=${1:-8080}
DIR=build/web
[ -f "$DIR/index.html" ] || { echo "serve-web: $DIR/index.html is missing; run scripts/build-web.sh first" >&2; exit 1; }
echo "serve-web: http://127.0.0.1:$PORT/"
if [ "$BIND" = 0.0.0.0 ]; then
  for ip in $(hostname -I 2>/dev/null); do
    case $ip in *:*) ;; *) echo "serve-web: on the same network: http://$ip:$PORT/" ;; esac
  done
fi
# Revalidated on every load, so a new build is never hidden behind an old cached one.
exec python3 - "$BIND" "$PORT" "$DIR" <<'PY'
import functools, http.server, sys
bind, port, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
    def log_message(self, fmt, *args):
        pass
server = http.server.ThreadingHTTPServer((bind, port), functools.partial(Handler, directory=root))
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
