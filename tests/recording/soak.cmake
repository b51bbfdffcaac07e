# The recorder through a thousand splits; reads the process figures from /proc.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  corvelle_add_test(tst_soak SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_soak.cpp TIMEOUT 120
    LIBS corvelle_testsupport)
endif()
