corvelle_add_test(tst_pcm SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pcm.cpp)
corvelle_add_test(tst_qtaudiocapture SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_qtaudiocapture.cpp
  LIBS corvelle_testsupport)
