# The settings dialog, with its own sound server and SMTP server.
corvelle_add_test(tst_settingsdialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settingsdialog.cpp
  TIMEOUT 60 LIBS corvelle_testsupport)
