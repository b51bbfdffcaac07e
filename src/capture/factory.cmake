target_sources(corvelle_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/capturefactory.cpp)
