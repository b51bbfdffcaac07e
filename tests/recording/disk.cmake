# Makes a small full volume with a tmpfs in a mount namespace of its own: Linux only.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  corvelle_add_test(tst_disktrouble SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_disktrouble.cpp TIMEOUT 120
    LIBS corvelle_testsupport)
endif()
