# Input-device capture and the PCM helpers every source uses.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audiocapture.cpp)
