#!/usr/bin/env bash
# Installs what is missing, builds (the Windows program too, cross-built into
# build/windows), and runs every test with CTest, the Windows program's under
# Wine; then runs the Linux tests (but the minute-long timer one, the
# package and the MoreDesktops ones, the same code under other window
# managers) again in an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps --test

jobs=$(nproc)
# At least four tests at a time, also on fewer processors: most
# whole-program tests spend their time waiting on their display servers and
# window managers.
tests=$((jobs > 4 ? jobs : 4))
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANDE_TESTS=ON -DQUORVANDE_BENCH=ON \
  -DQUORVANDE_WINDOWS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$tests"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANDE_SANITIZE=ON -DQUORVANDE_BENCH=OFF \
  -DQUORVANDE_WINDOWS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$tests" -LE "timing|package" -E "^MoreDesktops"
