# shellcheck shell=bash
# Run-time options for the tests of a CORVELLE_SANITIZE build; source it before ctest, optionally
# with a folder for the reports:  . tests/sanitizers/env.sh [REPORT_DIR]
# Child processes (the program and the helpers the tests start) inherit them. With a folder,
# every report, also one of a child whose output a test throws away, lands there as a file
# "report.<program>.<pid>".
san_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Allocation stacks from the unwind tables: the fast unwinder stops at the first library built
# without frame pointers, and the leak suppressions must see the third-party frames they name.
# Twelve frames reach the deepest of them (our audio input's start, ninth) with three to spare,
# and keep the cost low enough for real-time playback and capture.
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1"
ASAN_OPTIONS+=":detect_stack_use_after_return=1:check_initialization_order=1"
ASAN_OPTIONS+=":fast_unwind_on_malloc=0:malloc_context_size=12:suppressions=$san_dir/asan.supp"
if [ -n "${1:-}" ]; then
  mkdir -p "$1"
  ASAN_OPTIONS+=":log_path=$1/report:log_exe_name=1"
fi
export ASAN_OPTIONS
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$san_dir/lsan.supp:print_suppressions=0"
unset san_dir
