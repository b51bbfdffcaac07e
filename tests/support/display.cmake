# A private X server with a system-tray host, for the tray and balloon paths.
target_sources(corvelle_testsupport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/displayfixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/displayfixture.h)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
target_link_libraries(corvelle_testsupport PUBLIC Qt6::Widgets)
