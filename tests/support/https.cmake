# Real HTTPS server (python) with a self-signed certificate and a plain-HTTP twin.
target_sources(corvelle_testsupport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/httpsfixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/httpsfixture.h)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/httpsfixture.cpp PROPERTIES
  COMPILE_DEFINITIONS "CORVELLE_HTTPSD_SCRIPT=\"${CMAKE_CURRENT_LIST_DIR}/httpsd.py\"")
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(corvelle_testsupport PUBLIC Qt6::Network)
