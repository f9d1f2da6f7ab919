#!/usr/bin/env bash
# Builds the fuzzer in build-fuzz/ and runs it for SECONDS (default 600) on the
# seed corpus plus what earlier runs found (build-fuzz/corpus). Exits non-zero
# on any finding; the input that caused it is saved in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-600}
cd "$(dirname "$0")/.."
build=build-fuzz
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DVEXA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_TESTS=OFF -DVEXA_BENCH=OFF -DVEXA_UI_BUILD=OFF > "$build/configure.log" \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target vexa_fuzz -j "$jobs"

seeds="$build/seeds"
rm -rf "$seeds"
bash fuzz/make_corpus.sh "$seeds" "$build/commands.dict"
mkdir -p "$build/corpus" "$build/findings"

# Memory leaks count as findings; undefined behaviour stops the run.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/vexa_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 -dict="$build/commands.dict" -artifact_prefix="$build/findings/" "$build/corpus" "$seeds"
