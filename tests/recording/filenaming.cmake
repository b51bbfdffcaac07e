# Template names, free names and split times, without a sound server or an encoder.
corvelle_add_test(tst_filenaming SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filenaming.cpp TIMEOUT 30)
