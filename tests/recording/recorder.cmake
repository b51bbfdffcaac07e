corvelle_add_test(tst_recorder SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recorder.cpp TIMEOUT 240 LIBS corvelle_testsupport)
