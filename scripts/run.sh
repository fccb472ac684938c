#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless. Extra arguments go to skate-race.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DSKATE_BUILD_BENCH=OFF
exec "$root/build-release/app/skate-race" "$@"
