#!/usr/bin/env bash
# scripts/build-web.sh: the browser build. Installs its tools (scripts/packages-web.txt), builds its
# libraries once (scripts/build-web-deps.sh) and the game into build/web/app: nimbrel.html, .js,
# .wasm and .data (the assets and fonts). Those four files are the whole site.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh scripts/packages.txt scripts/packages-web.txt
scripts/build-web-deps.sh
export NODE_PATH=/usr/share/nodejs
scripts/build.sh web nimbrel
