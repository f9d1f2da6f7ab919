#!/usr/bin/env bash
# Sets everything up and runs every test: the host tests (plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer), the front-end unit tests,
# the browser tests against the real host, and the window test under Xvfb.
# Exits non-zero when any test fails or cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)

bash scripts/install-deps.sh

step() { printf '\n==== %s ====\n' "$*"; }

step "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"

step "host tests"
ctest --test-dir build --output-on-failure -j "$JOBS"

step "host tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXA_SANITIZE=ON -DVEXA_BENCH=OFF
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

step "fuzzing the dispatcher for 60 seconds"
bash fuzz/run.sh 60

step "front-end unit tests"
npm --prefix ui test

step "browser tests: the front end in Chromium against vexa serve"
node --test tests/browser/

step "window test under Xvfb"
xvfb-run -a -s "-screen 0 1400x900x24" node --test tests/window/
