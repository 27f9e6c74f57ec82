#!/bin/sh
# Serves the built page on http://127.0.0.1:PORT/ (8000 unless given).
#   tools/web/serve.sh [SITE_DIR] [PORT]
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
site=${1:-"$repo/build/web/site"}
port=${2:-8000}
if [ ! -f "$site/velmora.wasm" ]; then
  echo "serve.sh: no page in $site; build it with tools/web/build.sh" >&2
  exit 1
fi
echo "Velmora: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
