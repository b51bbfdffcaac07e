corvelle_add_test(tst_schedulecontroller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_schedulecontroller.cpp
  LIBS corvelle_testsupport)
corvelle_add_test(tst_schedulergrid SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_schedulergrid.cpp)
