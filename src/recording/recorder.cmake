target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/recorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorder.h
  ${CMAKE_CURRENT_LIST_DIR}/filenaming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filenaming.h
  ${CMAKE_CURRENT_LIST_DIR}/splitplan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splitplan.h
  ${CMAKE_CURRENT_LIST_DIR}/retryladder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/retryladder.h
  ${CMAKE_CURRENT_LIST_DIR}/diskspace.h)
# Free room on a volume, one file per platform.
if(WIN32)
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/diskspace_win.cpp)
else()
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/diskspace_linux.cpp)
endif()
