# The recorder with its wall clock stepped back and forward, on fake clocks.
corvelle_add_test(tst_clocksteps SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clocksteps.cpp TIMEOUT 60
  LIBS corvelle_testsupport)
