# Serial peers: a pty pair made by socat.
if(NOT WIN32)
  target_sources(corvelle_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/serialfixture.cpp ${CMAKE_CURRENT_LIST_DIR}/serialfixture.h)
endif()
