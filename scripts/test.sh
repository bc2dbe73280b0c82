#!/usr/bin/env bash
# Builds Zarn Calculator with every test and benchmark, and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh g++ cmake make qt6-base-dev libgl-dev fonts-dejavu-core \
  libgtest-dev libbenchmark-dev locales xvfb xauth

# The locale tests need a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
  else
    echo "The locale pt_BR.UTF-8 is missing; its tests will be skipped. Generate it with:" >&2
    echo "  sudo localedef -i pt_BR -f UTF-8 pt_BR.UTF-8" >&2
  fi
fi

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
