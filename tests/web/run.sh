#!/usr/bin/env bash
# The browser tests against build-web/site (./dev web) and the native tree's
# playnest (for the replays and the hub's picture):
#   tests/web/run.sh [NATIVE_PLAYNEST] [driver flags, e.g. --only tile]
# puppeteer-core is the offline suite's, pinned by tests/web/offline's lock
# file and installed from npm there (no browser is downloaded: the driver runs
# Debian's chromium).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
native="${1:-$root/build/src/shell/playnest}"; shift || true
node_dir="$root/tests/web/offline"
if [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$node_dir" --no-audit --no-fund --ignore-scripts >/dev/null
fi
mkdir -p "$root/build-web/results"
# The replays read the local time of a fixed clock: the same zone for both programs.
export TZ=UTC
PLAYNEST_PUPPETEER="$node_dir/node_modules/puppeteer-core" \
  node "$root/tests/web/driver.mjs" --site "$root/build-web/site" --native "$native" \
  --bench "$root/build-web/results/browser-tests.json" "$@"
