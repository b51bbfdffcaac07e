# The shipped program's stderr on a plain start and with a MIDI trigger but no JACK server:
# only its own log lines (POSIX only: signals).
if(UNIX)
  corvelle_add_test(tst_quietstart SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_quietstart.cpp
    TIMEOUT 60 LIBS corvelle_testsupport)
  target_compile_definitions(tst_quietstart PRIVATE CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>")
  add_dependencies(tst_quietstart corvelle)
endif()
