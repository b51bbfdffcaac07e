# The SMTP password in the system's credential store: against a private Secret Service, and
# with a session bus address where nothing answers.
if(UNIX AND NOT APPLE)
  corvelle_add_test(tst_credentials SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_credentials.cpp
    LIBS corvelle_testsupport)
  corvelle_add_test(tst_credentials_nobus SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_credentials_nobus.cpp
    LIBS corvelle_testsupport)
endif()
