# Playback loopback capture. The endpoint layer has one source file per platform.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/loopbackcapture.h
  ${CMAKE_CURRENT_LIST_DIR}/loopbackcapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loopbackendpoint.h)
if(WIN32)
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/loopbackendpoint_win.cpp)
  target_link_libraries(corvelle_core PRIVATE ole32)
else()
  find_package(PkgConfig REQUIRED)
  # GLOBAL: the library target is defined one directory up, where it is linked.
  pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
  target_sources(corvelle_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/loopbackendpoint_pulse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pulserequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pulserequests.h
    ${CMAKE_CURRENT_LIST_DIR}/pulsesession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pulsesession.h)
  target_link_libraries(corvelle_core PRIVATE PkgConfig::PULSE)
endif()
