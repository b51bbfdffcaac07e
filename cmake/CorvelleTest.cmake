find_package(Qt6 REQUIRED COMPONENTS Test)

# Qt Test without the QT_TESTCASE_BUILDDIR/SOURCEDIR definitions it gives each target (only
# QFINDTESTDATA reads them, and no test uses it), so that every test shares one precompiled
# header: parsing the test library's headers took longer than compiling most tests.
add_library(corvelle_qttest INTERFACE)
target_link_libraries(corvelle_qttest INTERFACE $<LINK_ONLY:Qt6::Test>)
target_include_directories(corvelle_qttest SYSTEM INTERFACE
  $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(corvelle_qttest INTERFACE QT_TESTLIB_LIB)

# Two precompiled headers: one for the engine's tests, which see no widget headers, and one for
# the window's. Each must be built with the libraries its tests link: Qt Test's header depends on
# which Qt modules' definitions are on the command line.
add_library(corvelle_testpch STATIC ${CMAKE_CURRENT_LIST_DIR}/testpch.cpp)
target_link_libraries(corvelle_testpch PRIVATE corvelle_engine corvelle_qttest)
target_precompile_headers(corvelle_testpch PRIVATE
  <QTest> <QSignalSpy> <QTemporaryDir> <QDir> <QFile> <QFileInfo> <QProcess> <QElapsedTimer>
  <QTimer> <QThread> <QStandardPaths> <QRegularExpression>)
add_library(corvelle_testpch_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/testpch.cpp)
target_link_libraries(corvelle_testpch_ui PRIVATE corvelle_ui corvelle_qttest)
target_precompile_headers(corvelle_testpch_ui PRIVATE
  <QTest> <QSignalSpy> <QTemporaryDir> <QDir> <QFile> <QFileInfo> <QProcess> <QElapsedTimer>
  <QTimer> <QThread> <QStandardPaths> <QRegularExpression> <QApplication> <QWidget>)

# corvelle_add_test(<name> SOURCES <files...> [UI | WHOLE_ENGINE] [TIMEOUT <seconds>]
#                   [LIBS <libs...>] [ENV <VAR=value...>] [OWN_FLAGS])
# Builds a Qt Test executable linked to the engine library and registers it with CTest.
# UI: the test needs widgets; it links the widget library (corvelle_ui) too.
# WHOLE_ENGINE: every object of the engine library goes into the program, not only those it uses.
# OWN_FLAGS: LIBS change the compiler's definitions, so the shared precompiled header cannot serve.
function(corvelle_add_test name)
  cmake_parse_arguments(T "OWN_FLAGS;UI;WHOLE_ENGINE" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  if(CORVELLE_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${CORVELLE_SANITIZE_TIMEOUT_FACTOR}")
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_UI)
    target_link_libraries(${name} PRIVATE corvelle_ui)
    set(pch corvelle_testpch_ui)
  else()
    set(pch corvelle_testpch)
  endif()
  if(T_WHOLE_ENGINE AND CMAKE_VERSION VERSION_LESS 3.24)
    message(WARNING "${name}: CMake before 3.24 cannot link a whole archive; linking as usual")
    set(T_WHOLE_ENGINE OFF)
  endif()
  if(T_WHOLE_ENGINE)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,corvelle_engine>")
  else()
    target_link_libraries(${name} PRIVATE corvelle_engine)
  endif()
  target_link_libraries(${name} PRIVATE corvelle_qttest ${T_LIBS})
  if(NOT T_OWN_FLAGS)
    target_precompile_headers(${name} REUSE_FROM ${pch})
    # Its moc collection is nearly always empty (tests include their own .moc); loading the
    # header for it took two seconds a test.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
endfunction()
