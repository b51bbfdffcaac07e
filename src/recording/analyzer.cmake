target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/levelanalyzer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelanalyzer.h)
