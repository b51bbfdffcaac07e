# The shipped program's command line, run as a user would run it.
corvelle_add_test(tst_commandline SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_commandline.cpp)
target_compile_definitions(tst_commandline PRIVATE CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>")
add_dependencies(tst_commandline corvelle)
