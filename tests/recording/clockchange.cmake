# The shipped program across both clock changes under Debian's faketime, against a private
# sound server (Linux only: the preloaded library and its path).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_file(CORVELLE_FAKETIME_LIB libfaketimeMT.so.1
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/faketime /usr/lib/faketime /usr/lib64/faketime
    NO_DEFAULT_PATH)
  if(NOT CORVELLE_FAKETIME_LIB)
    # Reported by the test itself, which then fails.
    set(CORVELLE_FAKETIME_LIB "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/faketime/libfaketimeMT.so.1")
  endif()
  corvelle_add_test(tst_clockchange SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clockchange.cpp
    TIMEOUT 150 LIBS corvelle_testsupport ENV "TZ=Europe/Berlin")
  target_compile_definitions(tst_clockchange PRIVATE
    CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>"
    CORVELLE_FAKETIME_LIB="${CORVELLE_FAKETIME_LIB}")
  add_dependencies(tst_clockchange corvelle)
endif()
