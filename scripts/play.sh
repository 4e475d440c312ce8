#!/usr/bin/env bash
# Installs what the game needs, builds the game alone and starts it. Arguments
# go to the game (scripts/play.sh --help lists them): --headless, --frames N,
# --data-dir DIR, --assets-dir DIR, --screenshot FILE.png, --verbose.
set -euo pipefail
cd "$(dirname "$0")/.."
# The game refuses to open a window nobody can see; say so before the build.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  case " $* " in
    *" --headless "* | *" --help "* | *" -h "*) ;;
    *)
      echo "error: No display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set." \
        "Start with --headless to run without one." >&2
      exit 1
      ;;
  esac
fi
scripts/deps.sh game
# Tests and benchmarks are left to scripts/test.sh: the game does not wait for them.
scripts/build.sh build lumora -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_TESTS=OFF -DLUMORA_BENCH=OFF
exec build/lumora "$@"
