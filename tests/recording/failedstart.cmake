corvelle_add_test(tst_failedstart SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_failedstart.cpp TIMEOUT 120)
