#!/usr/bin/env bash
# Installs what is missing, builds, and starts the clock. Arguments go to
# the program (e.g. ./run.sh --time 10:08:30). Without a display it renders
# the clock into build/quorvande-now.png instead and says so.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANDE_TESTS=OFF -DQUORVANDE_BENCH=OFF \
  -DQUORVANDE_WINDOWS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target quorvande
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  build/app/quorvande --snapshot build/quorvande-now.png "$@"
  echo "run.sh: no display here, so the clock was drawn into build/quorvande-now.png"
  exit 0
fi
exec build/app/quorvande "$@"
