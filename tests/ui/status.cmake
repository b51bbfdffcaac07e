# The main window's status bar: recording state and trigger texts.
corvelle_add_test(tst_mainwindow_status SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow_status.cpp
  LIBS corvelle_testsupport)
