# The recorder writing through the real ffmpeg while the program is stopped or killed (POSIX
# signals); shares the encoder tests' signal helpers.
if(UNIX)
  corvelle_add_test(tst_stalledencoder SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_stalledencoder.cpp
    TIMEOUT 90 LIBS corvelle_testsupport)
  target_include_directories(tst_stalledencoder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../encoding)
endif()
