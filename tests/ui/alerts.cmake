# Alerts, diagnostics, tray and closing of the main window.
corvelle_add_test(tst_mainwindow_alerts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow_alerts.cpp TIMEOUT 60
  LIBS corvelle_testsupport)
# Starts its own X display with a tray host and an SMTP server.
corvelle_add_test(tst_mainwindow_tray SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow_tray.cpp TIMEOUT 60
  LIBS corvelle_testsupport)
