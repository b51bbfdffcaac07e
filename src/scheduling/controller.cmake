target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/schedulecontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/schedulecontroller.h
  ${CMAKE_CURRENT_LIST_DIR}/schedulergrid.cpp ${CMAKE_CURRENT_LIST_DIR}/schedulergrid.h
  ${CMAKE_CURRENT_LIST_DIR}/schedulerdialog.cpp ${CMAKE_CURRENT_LIST_DIR}/schedulerdialog.h)
