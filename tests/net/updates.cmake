corvelle_add_test(tst_updatechecker SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_updatechecker.cpp
  TIMEOUT 60 LIBS corvelle_testsupport)
