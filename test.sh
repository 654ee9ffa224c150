#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen.
#   ./test.sh             the ordinary build in build/
#   ./test.sh --sanitize  a separate build with AddressSanitizer and UBSan in build-sanitize/
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  export VELMO_BUILD_DIR="$top/build-sanitize"
  extra=(-DVELMO_SANITIZE=ON -DVELMO_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
"$top/scripts/build.sh" "${extra[@]}"
export QT_QPA_PLATFORM=offscreen
# The programs' single-instance locks live in the runtime folder: the tests get one of
# their own, so that a Velmo or VEditor left open (or another suite) does not meet them.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
cd "${VELMO_BUILD_DIR:-$top/build}"
ctest --output-on-failure -j "$(nproc)"
