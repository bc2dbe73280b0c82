#!/usr/bin/env bash
# Builds Zarn Calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh g++ cmake make qt6-base-dev libgl-dev libxcb1-dev \
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35 scdoc
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release \
  -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target zarn-calculator -j "$(nproc)"
exec build/release/ui/zarn-calculator
