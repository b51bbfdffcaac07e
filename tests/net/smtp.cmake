corvelle_add_test(tst_smtpclient SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_smtpclient.cpp TIMEOUT 60
  LIBS corvelle_testsupport)
