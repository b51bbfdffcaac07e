# icecast2 server with an ffmpeg source, for the internet stream tests (POSIX only).
if(UNIX AND NOT APPLE)
  target_sources(corvelle_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/icecastfixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icecastfixture.h
    ${CMAKE_CURRENT_LIST_DIR}/icecast.xml.in)
  target_compile_definitions(corvelle_testsupport PRIVATE
    CORVELLE_ICECAST_TEMPLATE="${CMAKE_CURRENT_LIST_DIR}/icecast.xml.in")
endif()
