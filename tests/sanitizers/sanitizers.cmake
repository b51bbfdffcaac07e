# In a sanitizer build: the leak suppressions must still let a leak of ours through.
add_executable(leakcanary ${CMAKE_CURRENT_LIST_DIR}/leakcanary.cpp)
target_link_libraries(leakcanary PRIVATE Qt6::Core)
set_target_properties(leakcanary PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/sanitizers)
corvelle_add_test(tst_sanitizers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sanitizers.cpp)
target_compile_definitions(tst_sanitizers PRIVATE
  CORVELLE_LEAK_CANARY="$<TARGET_FILE:leakcanary>"
  CORVELLE_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
set_target_properties(tst_sanitizers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/sanitizers)
add_dependencies(tst_sanitizers leakcanary)
