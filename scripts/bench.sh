#!/usr/bin/env bash
# Builds and runs the benchmarks. Arguments go to skate-bench (e.g. --benchmark_filter=BM_FrameLoop).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release
exec "$root/build-bench/bench/skate-bench" "$@"
