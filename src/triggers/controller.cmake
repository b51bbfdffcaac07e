# Trigger controller: turns trigger reports into recording, with run-on and the schedule.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/triggercontroller.h ${CMAKE_CURRENT_LIST_DIR}/triggercontroller.cpp)
