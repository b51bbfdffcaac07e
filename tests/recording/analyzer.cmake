corvelle_add_test(tst_levelanalyzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_levelanalyzer.cpp TIMEOUT 30)
