# Real SMTP server (aiosmtpd) with a self-signed certificate.
target_sources(corvelle_testsupport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/smtpfixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/smtpfixture.h)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/smtpfixture.cpp PROPERTIES
  COMPILE_DEFINITIONS "CORVELLE_SMTPD_SCRIPT=\"${CMAKE_CURRENT_LIST_DIR}/smtpd.py\"")
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(corvelle_testsupport PUBLIC Qt6::Network)
