# MIDI peers: a private JACK server.
if(NOT WIN32)
  target_sources(corvelle_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/jackfixture.cpp ${CMAKE_CURRENT_LIST_DIR}/jackfixture.h)
endif()
