# The pages, their scripts and styles, and the texts they show (translated).
target_sources(corvelle_web PRIVATE
  webtexts.cpp webtexts.h)

# Plain files, no build step: what is here is what the browser gets.
set(CORVELLE_WEB_PAGES
  login.html
  index.html
  archive.html
  static/app.css
  static/common.js
  static/login.js
  static/status.js
  static/archive.js
  static/icon.svg)
list(TRANSFORM CORVELLE_WEB_PAGES PREPEND ${PROJECT_SOURCE_DIR}/resources/web/)
qt_add_resources(corvelle_web corvelle_webpages
  PREFIX /web
  BASE ${PROJECT_SOURCE_DIR}/resources/web
  FILES ${CORVELLE_WEB_PAGES})
