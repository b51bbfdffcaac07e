# Trigger sources: the interface, the factory, the serial trigger and the MIDI trigger.
# The MIDI input itself comes from RtMidi (WinMM on Windows, ALSA or JACK on Linux).
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/triggersource.h ${CMAKE_CURRENT_LIST_DIR}/triggersource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/triggerfactory.h ${CMAKE_CURRENT_LIST_DIR}/triggerfactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialtrigger.h ${CMAKE_CURRENT_LIST_DIR}/serialtrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/miditrigger.h ${CMAKE_CURRENT_LIST_DIR}/miditrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/midiinput.h)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  # GLOBAL: the library target is defined one directory up, and the tests link it too.
  pkg_check_modules(RTMIDI IMPORTED_TARGET GLOBAL rtmidi)
endif()
if(RTMIDI_FOUND)
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/midiinput_rtmidi.cpp)
  target_link_libraries(corvelle_core PRIVATE PkgConfig::RTMIDI)
  # JACK and ALSA print their complaints on stderr unless given handlers of ours, which route
  # them to the debug output. Linux only (Debian: libjack-jackd2-dev, libasound2-dev, both
  # pulled in by librtmidi-dev); a build without them still works, only less quietly.
  if(UNIX AND NOT APPLE)
    pkg_check_modules(JACK IMPORTED_TARGET GLOBAL jack)
    pkg_check_modules(ALSA IMPORTED_TARGET GLOBAL alsa)
    foreach(lib JACK ALSA)
      if(${lib}_FOUND)
        target_link_libraries(corvelle_core PRIVATE PkgConfig::${lib})
        set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/midiinput_rtmidi.cpp
          TARGET_DIRECTORY corvelle_core APPEND PROPERTY COMPILE_DEFINITIONS CORVELLE_HAVE_${lib})
      endif()
    endforeach()
  endif()
elseif(WIN32)
  message(STATUS "RtMidi not found: this build has no MIDI trigger")
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/midiinput_none.cpp)
else()
  message(FATAL_ERROR "RtMidi (pkg-config rtmidi, Debian librtmidi-dev) is needed for the MIDI trigger")
endif()
