# Internet stream capture: its decisions alone, then against real icecast2 servers and ffmpeg
# and a stand-in decoder for faults on cue (POSIX only: the peers and the stand-in are).
corvelle_add_test(tst_streamsession SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_streamsession.cpp)

if(UNIX AND NOT APPLE)
  add_executable(stream_decoder ${CMAKE_CURRENT_LIST_DIR}/helpers/stream_decoder.cpp)

  corvelle_add_test(tst_streamcapture
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_streamcapture.cpp
    TIMEOUT 120
    LIBS corvelle_testsupport)
  target_compile_definitions(tst_streamcapture PRIVATE
    STREAM_DECODER="$<TARGET_FILE:stream_decoder>")
  add_dependencies(tst_streamcapture stream_decoder)

  corvelle_add_test(tst_recorderstream
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../recording/tst_recorderstream.cpp
    TIMEOUT 120
    LIBS corvelle_testsupport)
endif()
