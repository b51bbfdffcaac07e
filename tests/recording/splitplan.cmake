# Split plans over days with clock changes, in several zones, as zone and as local time.
corvelle_add_test(tst_splitplan SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_splitplan.cpp TIMEOUT 60)
