# Self-signed certificate for the TLS peers (HTTPS, SMTP).
find_package(Qt6 REQUIRED COMPONENTS Network)
target_sources(corvelle_testsupport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/testcertificate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testcertificate.h)
target_link_libraries(corvelle_testsupport PUBLIC Qt6::Network)
