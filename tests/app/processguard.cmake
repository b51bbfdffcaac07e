# Process tests against the shipped program and a helper that really faults (POSIX only).
if(UNIX)
  add_executable(crashhelper ${CMAKE_CURRENT_LIST_DIR}/helpers/crashhelper.cpp)
  target_link_libraries(crashhelper PRIVATE corvelle_core)

  corvelle_add_test(tst_processguard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_processguard.cpp TIMEOUT 180
    LIBS corvelle_testsupport)
  target_compile_definitions(tst_processguard PRIVATE
    CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>"
    CORVELLE_CRASH_HELPER="$<TARGET_FILE:crashhelper>")
  add_dependencies(tst_processguard corvelle crashhelper)
endif()
