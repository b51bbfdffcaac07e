# Everything built from here on (library, program, tests, their helpers and the build-time
# tools) is instrumented with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer.
# Undefined behaviour ends the process like a memory error, so no finding is only printed.
# Unoptimised with line tables only: it compiles in about two thirds of the time -O1 takes, the
# tests run no slower (the sanitizers' own bookkeeping dominates), and reports still name
# function, file and line.
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined -O0 -g1)
add_link_options(-fsanitize=address,undefined)

# Instrumented code runs several times slower; corvelle_add_test scales every test's time
# limit by this factor instead of the tests being loosened.
set(CORVELLE_SANITIZE_TIMEOUT_FACTOR 3 CACHE STRING "Test time-out multiplier in sanitizer builds")

# Nothing in a sanitizer build measures speed.
set(CORVELLE_BUILD_BENCH OFF)
