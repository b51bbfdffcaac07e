# Loopback capture against a private PulseAudio server.
if(NOT WIN32)
  corvelle_add_test(tst_loopbackcapture
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_loopbackcapture.cpp
    TIMEOUT 60
    LIBS corvelle_testsupport)
endif()
