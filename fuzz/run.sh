#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/, apart from the ordinary build)
# and runs each, one after the other, for SECONDS seconds on its corpus.
#   fuzz/run.sh SECONDS [TARGET...]
# Findings (crashes, leaks, hangs over 1 s, any single allocation over 256 MB,
# a process grown past 1 GB with its sanitizer bookkeeping) land in
# build-fuzz/findings/; each run's log is build-fuzz/findings/TARGET.log. The
# script goes on with the next target after a finding and fails at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
builddir="$top/build-fuzz"
"$top/scripts/setup.sh" "$top/scripts/debian-packages-fuzz.txt"
cmake -S "$top" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVELMO_FUZZ=ON -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target this tree can build (picture import and settings need the programs' folders).
  known=$(ninja -C "$builddir" -t targets all 2>/dev/null | sed 's/:.*//')
  mapfile -t targets < <(cd "$top/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//' | grep -Fxf <(echo "$known"))
fi
cmake --build "$builddir" -j 2 --target "${targets[@]}"
mkdir -p "$builddir/findings"
# A small quarantine keeps the process size a measure of the code, not of ASan's reuse delay.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=32
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  corpus="$builddir/corpus/$t"
  mkdir -p "$corpus"
  seeds="$top/fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=""
  log="$builddir/findings/$t.log"
  # A registry line is a short file name: a few dozen lines reach every path of
  # the loader, while longer inputs only repeat the same file operations.
  extra=()
  [ "$t" = fuzz_registry ] && extra=(-max_len=512)
  echo "== $t ($seconds s)"
  if ! "$builddir/$t" "$corpus" $seeds "${extra[@]}" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=1024 \
      -malloc_limit_mb=256 -dict="$top/fuzz/velmo.dict" -artifact_prefix="$builddir/findings/$t-" \
      -print_final_stats=1 >"$log" 2>&1; then
    failed+=("$t")
    grep -E "^(==[0-9]+==ERROR|SUMMARY|FUZZ_CHECK|artifact_prefix)|#[0-9]+ +(in |NEW)" "$log" | grep -v NEW | head -n 20 || true
  fi
  # The last status line: executions, coverage (cov: edges, ft: features), corpus, speed.
  grep -E "^#[0-9]+" "$log" | tail -n 1 || true
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]} (see $builddir/findings/)"
  exit 1
fi
