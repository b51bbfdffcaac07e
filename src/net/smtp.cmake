# SMTP client for the e-mail alerts.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/smtpclient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/smtpclient.h)
