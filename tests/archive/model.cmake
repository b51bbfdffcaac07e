corvelle_add_test(tst_archivemodel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_archivemodel.cpp TIMEOUT 60
  ENV TZ=Europe/Berlin)
corvelle_add_test(tst_housekeeper SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_housekeeper.cpp TIMEOUT 60)
