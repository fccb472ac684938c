#!/usr/bin/env bash
# Sets up, builds and passes the tests: once in the normal build, once under AddressSanitizer + UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

echo "== build and test (RelWithDebInfo)"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

echo "== the game itself, one level (its exit code must be 0)"
save=$(mktemp -d)
"$root/build/app/skate-race" --levels 1 --data-dir "$save" | tail -n 1
rm -rf "$save"

echo "== build and test (AddressSanitizer + UBSan)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSKATE_SANITIZE=ON -DSKATE_BUILD_BENCH=OFF
# Leak detection is on: a leak fails the test that made it (see scripts/lsan.supp for the only exceptions).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
  ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"
