target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/archivemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archivemodel.h
  ${CMAKE_CURRENT_LIST_DIR}/housekeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/housekeeper.h)
