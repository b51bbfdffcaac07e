# Input-device capture and the PCM helpers every source uses. The device stream has one
# implementation per platform: PulseAudio's own, or (Windows) the multimedia library's.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pcm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pcm.h
  ${CMAKE_CURRENT_LIST_DIR}/qtaudiocapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qtaudiocapture.h)
if(WIN32)
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/inputstream_win.cpp)
else()
  # The library itself is found and linked with the loopback layer.
  target_sources(corvelle_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/pulseinput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pulseinput.h)
endif()
