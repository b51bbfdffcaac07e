find_package(Qt6 REQUIRED COMPONENTS Test)

# corvelle_add_test(<name> SOURCES <files...> [TIMEOUT <seconds>] [LIBS <libs...>] [ENV <VAR=value...>])
# Builds a Qt Test executable linked to the core library and registers it with CTest.
function(corvelle_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  if(CORVELLE_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${CORVELLE_SANITIZE_TIMEOUT_FACTOR}")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE corvelle_core Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
endfunction()

# A sanitizer build checks its own leak suppressions.
if(CORVELLE_SANITIZE)
  include(${PROJECT_SOURCE_DIR}/tests/sanitizers/sanitizers.cmake)
endif()
