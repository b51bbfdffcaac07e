# Input-device capture and the PCM helpers every source uses.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audiocapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qtaudiocapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qtaudiocapture.h)
