#!/usr/bin/env bash
# Sets up, builds and starts Tdsdesk on the default program folder
# (build/program). Only what the program folder needs is built (the
# programs, their libraries and the data files), not the tests and
# benchmarks; arguments go to the program (e.g. /tcs for Form 27EQ).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target program -j "$(nproc)"
exec build/program/Tdsdesk "$@"
