# The settings dialog.
target_sources(corvelle_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settingsdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settingsdialog.h)
