# Requests to end the program: the signal layer on its own, and the shipped program asked to end
# by SIGTERM, SIGINT and SIGHUP while it records from a private sound server (POSIX only:
# signals and /proc).
if(UNIX)
  corvelle_add_test(tst_shutdownsignals SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shutdownsignals.cpp)
  corvelle_add_test(tst_shutdown SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shutdown.cpp
    TIMEOUT 60 LIBS corvelle_testsupport)
  target_compile_definitions(tst_shutdown PRIVATE CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>")
  add_dependencies(tst_shutdown corvelle)
endif()
