# Internet stream capture.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/streamcapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streamcapture.h)
