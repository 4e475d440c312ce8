#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to the
# game: --headless, --frames N, --data-dir DIR, --verbose.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/lumora "$@"
