# Update checks and the about box of the main window.
corvelle_add_test(tst_mainwindow_updates SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow_updates.cpp TIMEOUT 60
  LIBS corvelle_testsupport)
