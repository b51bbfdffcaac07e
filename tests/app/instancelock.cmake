# One copy per user: where the lock goes, and the shipped program run by two users and twice
# by one, against a private sound server (POSIX only: users, modes and signals).
if(UNIX)
  corvelle_add_test(tst_instancelock SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_instancelock.cpp
    TIMEOUT 90 LIBS corvelle_testsupport)
  target_compile_definitions(tst_instancelock PRIVATE CORVELLE_PROGRAM="$<TARGET_FILE:corvelle>")
  add_dependencies(tst_instancelock corvelle)
endif()
