# Private D-Bus session bus with a Secret Service (gnome-keyring-daemon).
if(UNIX AND NOT APPLE)
  target_sources(corvelle_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/keyringfixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyringfixture.h)
endif()
