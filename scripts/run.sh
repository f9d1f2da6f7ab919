#!/usr/bin/env bash
# Sets everything up, builds, and runs the program: it opens the window. With
# no display it says so; `bash scripts/run.sh serve [--port N]` then serves it
# to a web browser on 127.0.0.1 instead. Other arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target vexa
exec build/vexa "$@"
