# Start-up recovery of recordings left unfinished: WAV header repair, container lengths and
# the pass that catalogues what the recorder could not.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mediaduration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mediaduration.h
  ${CMAKE_CURRENT_LIST_DIR}/recovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recovery.h
  ${CMAKE_CURRENT_LIST_DIR}/wavrepair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wavrepair.h)
