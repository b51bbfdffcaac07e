# Internet stream capture: the decoder process, its decisions and its timers.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/streamcapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streamcapture.h
  ${CMAKE_CURRENT_LIST_DIR}/streamsession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streamsession.h
  ${CMAKE_CURRENT_LIST_DIR}/streamtimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streamtimer.h)
