# The catalogues against the sources: lupdate lists what the program marks for translation.
get_target_property(CORVELLE_LUPDATE_EXE Qt6::lupdate IMPORTED_LOCATION)
corvelle_add_test(tst_catalogues SOURCES tst_catalogues.cpp TIMEOUT 180)
target_compile_definitions(tst_catalogues PRIVATE
  CORVELLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  CORVELLE_LUPDATE="${CORVELLE_LUPDATE_EXE}")
