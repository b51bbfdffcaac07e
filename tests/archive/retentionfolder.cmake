# Retention over a folder that could not be listed, by an unprivileged user through a helper
# that runs the program's start-up and retention passes (POSIX only: access modes, setpriv).
if(UNIX)
  add_executable(retentionpass ${CMAKE_CURRENT_LIST_DIR}/helpers/retentionpass.cpp)
  target_link_libraries(retentionpass PRIVATE corvelle_core)

  corvelle_add_test(tst_retentionfolder SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_retentionfolder.cpp
    TIMEOUT 60 LIBS corvelle_testsupport)
  target_compile_definitions(tst_retentionfolder PRIVATE
    CORVELLE_RETENTION_HELPER="$<TARGET_FILE:retentionpass>")
  add_dependencies(tst_retentionfolder retentionpass)
endif()
