#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/, apart from the ordinary build)
# and runs each for SECONDS seconds on its corpus.
#   fuzz/run.sh SECONDS [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
builddir="$top/build-fuzz"
cmake -S "$top" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVELMO_FUZZ=ON -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$top/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake --build "$builddir" -j "$(nproc)" --target "${targets[@]}"
mkdir -p "$builddir/findings"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  corpus="$builddir/corpus/$t"
  mkdir -p "$corpus"
  seeds="$top/fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=""
  echo "== $t ($seconds s)"
  "$builddir/fuzz/$t" "$corpus" $seeds -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 \
    -malloc_limit_mb=256 -dict="$top/fuzz/velmo.dict" -artifact_prefix="$builddir/findings/$t-" \
    -print_final_stats=1 2>&1 | tail -n 25
done
