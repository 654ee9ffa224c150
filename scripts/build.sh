#!/usr/bin/env bash
# Configures and builds the tree into build/ (Release). Extra arguments go to CMake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
builddir=${VELMO_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$builddir" -j "$(nproc)"
