#!/usr/bin/env bash
# The recorder through a thousand splits with WAV and with MP3 written by ffmpeg (the test run
# by ctest does 150 with ffmpeg, each of which starts a program), printing open descriptors,
# threads, child processes and resident memory at the start, after split 100 and at the end.
# Usage: bench/soak-splits.sh [BUILD_DIR] [FFMPEG_SPLITS]   (defaults: build, 1000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
splits="${2:-1000}"
test="$build/tests/recording/tst_soak"
[ -x "$test" ] || { echo "build first: $test missing" >&2; exit 2; }
CORVELLE_SOAK_FFMPEG_SPLITS="$splits" QT_QPA_PLATFORM=offscreen "$test" 2>&1 |
  sed -n 's/^QINFO *: SoakTest::splitsLeaveNothingBehind([a-z0-9]*) //p; /^FAIL/,+3p; /^Totals/p'
