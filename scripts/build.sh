#!/usr/bin/env bash
# build.sh DIR TARGET [cmake options...]: configures DIR with the options
# (quietly; again each time, so that a changed option takes effect) and builds
# TARGET there ("all" for everything).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
target=$2
shift 2
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "$target"
