# The window's numbers, dates and units in the chosen language, with its own SMTP server.
corvelle_add_test(tst_locale SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_locale.cpp LIBS corvelle_testsupport)
