#!/usr/bin/env bash
# Configures and builds Corvelle into build/ (or $BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

args=(-G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
# CI builds treat warnings as errors; local builds only show them.
if [ "${CI:-}" = "true" ]; then
  args+=(-DCORVELLE_WERROR=ON)
fi

cmake -S "$root" -B "$build" "${args[@]}"
cmake --build "$build" --parallel "$(nproc)"
