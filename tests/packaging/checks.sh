# Shared by the packaging tests: named checks that count and report, so that one run shows
# every fault rather than the first.
passed=0
failed=0

pass() {
    passed=$((passed + 1))
    echo "PASS   : $1"
}

fail() {
    failed=$((failed + 1))
    echo "FAIL!  : $1"
    [ $# -gt 1 ] && printf '%s\n' "$2" | sed 's/^/         /'
    return 0
}

# check NAME COMMAND...: passes when the command exits 0 and prints nothing (the validators
# report what they only warn about with exit 0).
check_quiet() {
    local name=$1
    shift
    local out
    out=$("$@" 2>&1)
    local rc=$?
    if [ $rc -eq 0 ] && [ -z "$out" ]; then
        pass "$name"
    else
        fail "$name (exit $rc)" "$out"
    fi
}

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
