corvelle_add_test(tst_archivedialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_archivedialog.cpp
  LIBS corvelle_testsupport)
corvelle_add_test(tst_archiveplayback SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_archiveplayback.cpp
  LIBS corvelle_testsupport)
