#!/usr/bin/env bash
# deps.sh [game|test]: installs the Debian packages that the game (default) or
# the tests and benchmarks need, when any is missing. As root it runs apt-get
# and prints one line; otherwise it prints the one command to run.
set -euo pipefail

# What the game builds, links and reads.
GAME_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev libbox2d-dev
  fonts-dejavu-core
)
# What only the tests (GoogleTest) and the benchmarks (Google Benchmark, and
# nlohmann/json, which the serializer benchmark measures against) add.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev nlohmann-json3-dev)

case "${1:-game}" in
  game) wanted=("${GAME_PACKAGES[@]}") ;;
  test) wanted=("${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/deps.sh [game|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing the missing Debian packages: ${missing[*]}"
log=$(mktemp)
# apt-get's own output only when it fails: a first run should not scroll pages.
if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "Installing packages failed (apt-get's output above)." >&2
  exit 1
fi
rm -f "$log"
