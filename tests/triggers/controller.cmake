# Trigger controller against the real recorder; once with the serial text trigger on a pty pair.
if(NOT WIN32)
  corvelle_add_test(tst_triggercontroller
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_triggercontroller.cpp
    TIMEOUT 60
    LIBS corvelle_testsupport)
endif()
