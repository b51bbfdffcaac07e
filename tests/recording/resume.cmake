# Recording comes back after a sound server restart or a replugged device, on private servers.
if(NOT WIN32)
  corvelle_add_test(tst_resume SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_resume.cpp
    TIMEOUT 60
    LIBS corvelle_testsupport)
endif()
