target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/archivedialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archivedialog.h)
