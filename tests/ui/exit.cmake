# The main window's ways out besides its own Exit: the end of the event loop and quitInOrder().
corvelle_add_test(tst_mainwindow_exit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow_exit.cpp
  LIBS corvelle_testsupport)
