# The shipped program killed mid-recording in every format and started again, against a private
# sound server and the real ffmpeg (POSIX only: signals and /proc).
if(UNIX)
  corvelle_add_test(tst_crashrecovery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_crashrecovery.cpp
    TIMEOUT 120 LIBS corvelle_testsupport)
  target_compile_definitions(tst_crashrecovery PRIVATE CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>")
  add_dependencies(tst_crashrecovery corvelle)
endif()
