# The real ffmpeg writing onto read-only, vanished and full volumes (tmpfs in a mount namespace
# of the test's own: Linux only).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  corvelle_add_test(tst_ffmpegfailures SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ffmpegfailures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/encodertestutil.h TIMEOUT 60 LIBS corvelle_testsupport)
endif()
