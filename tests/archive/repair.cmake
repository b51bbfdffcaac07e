# Recovery of unfinished recordings: WAV header repair on real files, and container lengths of
# files written (and cut off) by the real ffmpeg (POSIX: the writer is killed with a signal).
corvelle_add_test(tst_wavrepair SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wavrepair.cpp)
if(UNIX)
  corvelle_add_test(tst_mediaduration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mediaduration.cpp
    TIMEOUT 60)
  # Shares the encoder tests' signal and decoding helpers.
  target_include_directories(tst_mediaduration PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../encoding)
endif()
corvelle_add_test(tst_recovery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recovery.cpp
  LIBS corvelle_testsupport)
