# Update checker: asks the update service whether a newer release exists.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/updatechecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updatechecker.h)
# The platform named to the service, one file per platform.
if(WIN32)
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platformtoken_win.cpp)
else()
  target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platformtoken_linux.cpp)
endif()
