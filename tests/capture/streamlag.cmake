# The stream source keeping pace with the clock against real icecast2 servers (POSIX only).
if(UNIX AND NOT APPLE)
  corvelle_add_test(tst_streamlag
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_streamlag.cpp
    TIMEOUT 120
    LIBS corvelle_testsupport)
endif()
