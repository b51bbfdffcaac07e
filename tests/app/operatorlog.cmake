# The operator's log on disk, in process and in a helper that logs and then aborts or is killed
# (POSIX only: signals, /dev/full).
if(UNIX)
  add_executable(operatorloghelper ${CMAKE_CURRENT_LIST_DIR}/helpers/operatorloghelper.cpp)
  target_link_libraries(operatorloghelper PRIVATE corvelle_core)

  corvelle_add_test(tst_operatorlog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_operatorlog.cpp
    LIBS corvelle_testsupport)
  target_compile_definitions(tst_operatorlog PRIVATE
    CORVELLE_OPERATORLOG_HELPER="$<TARGET_FILE:operatorloghelper>")
  add_dependencies(tst_operatorlog operatorloghelper)
endif()
