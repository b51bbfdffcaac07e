#!/usr/bin/env bash
# Installs what is missing (with the test peers), builds and runs the whole test suite; then
# builds it a second time with the address, leak and undefined-behaviour sanitizers and runs it
# there too. Fails when a test of either build fails or a sanitizer reports anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
sanitize_build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/install-deps.sh" --with-test-peers
"$root/scripts/build.sh"
status=0
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" "$@") || status=1

# Warnings are the ordinary build's business: the instrumentation makes the compiler see
# false ones of its own.
cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCORVELLE_SANITIZE=ON -DCORVELLE_WERROR=OFF
cmake --build "$sanitize_build" --parallel "$(nproc)"
# Every report lands here as a file, also one of a child process whose output a test discards.
reports="$sanitize_build/sanitizer-reports"
rm -rf "$reports"
(
  . "$root/tests/sanitizers/env.sh" "$reports"
  cd "$sanitize_build"
  ctest --output-on-failure --parallel "$(nproc)" "$@"
) || status=1
if compgen -G "$reports/report.*" >/dev/null; then
  for f in "$reports"/report.*; do
    echo "=== sanitizer report ${f##*/}" >&2
    cat "$f" >&2
  done
  status=1
fi
exit "$status"
