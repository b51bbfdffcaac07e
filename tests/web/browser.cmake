# The pages driven in a real browser.
# Headless Chromium over the real corvelled; skipped (77) where Chromium, its driver or Selenium
# is not installed. About 10 s.
set(CORVELLE_BROWSER_TIMEOUT 90)
if(CORVELLE_SANITIZE)
  math(EXPR CORVELLE_BROWSER_TIMEOUT "${CORVELLE_BROWSER_TIMEOUT} * ${CORVELLE_SANITIZE_TIMEOUT_FACTOR}")
endif()
add_test(NAME tst_browser
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/browser_test.py
    --corvelled $<TARGET_FILE:corvelled>)
set_tests_properties(tst_browser PROPERTIES
  TIMEOUT ${CORVELLE_BROWSER_TIMEOUT}
  SKIP_RETURN_CODE 77)
