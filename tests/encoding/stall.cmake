# A writer whose program stops taking its input: a stand-in that stops reading, and the real
# ffmpeg stopped with SIGSTOP.
add_executable(ffmpeg_stalls ${CMAKE_CURRENT_LIST_DIR}/helpers/ffmpeg_stalls.cpp)
corvelle_add_test(tst_ffmpegstall SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ffmpegstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encodertestutil.h TIMEOUT 60)
target_compile_definitions(tst_ffmpegstall PRIVATE FFMPEG_STALLS="$<TARGET_FILE:ffmpeg_stalls>")
add_dependencies(tst_ffmpegstall ffmpeg_stalls)
