corvelle_add_test(tst_retryladder SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_retryladder.cpp)
