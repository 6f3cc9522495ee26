#!/usr/bin/env bash
# Configures and builds the project into ./build (program folder: build/program).
set -euo pipefail
cd "$(dirname "$0")/.."
# A build from nothing takes about 1.6 GB; a disk that cannot hold it is
# told before the build starts rather than by the compiler half-way.
mkdir -p build
free_mb=$(df -Pm build | awk 'NR == 2 { print $4 }')
if [ -n "$free_mb" ] && [ "$free_mb" -lt 2048 ]; then
  echo "warning: only ${free_mb} MB free for build/; a full build needs about 1.6 GB." >&2
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
