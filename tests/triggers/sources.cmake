# Trigger sources against real peers: a socat pty pair and a private JACK server.
if(NOT WIN32)
  corvelle_add_test(tst_serialtrigger
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serialtrigger.cpp
    TIMEOUT 60
    LIBS corvelle_testsupport)
endif()
if(NOT WIN32 AND TARGET PkgConfig::RTMIDI)
  # The test's own JACK output ports are RtMidi ones too.
  corvelle_add_test(tst_miditrigger
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_miditrigger.cpp
    TIMEOUT 60
    LIBS corvelle_testsupport PkgConfig::RTMIDI
    OWN_FLAGS)
endif()
