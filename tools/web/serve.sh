#!/bin/sh
# Serves the built page on http://127.0.0.1:PORT/ (8000 unless given), with
# the build's gzip copies where the browser takes them (tools/web/serve.py).
# PORT 0 takes a free port and says which.
#   tools/web/serve.sh [SITE_DIR] [PORT]
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
site=${1:-"$repo/build/web/site"}
port=${2:-8000}
if [ ! -f "$site/velmora.wasm" ]; then
  echo "serve.sh: no page in $site; build it with tools/web/build.sh" >&2
  exit 1
fi
exec python3 "$repo/tools/web/serve.py" "$site" "$port"
