# Reduce flicker's fade: a rule of cells and colours alone, for every front end to draw with.
add_library(tavik_phosphor STATIC ${CMAKE_CURRENT_LIST_DIR}/phosphor.cpp)
target_include_directories(tavik_phosphor PUBLIC ${PROJECT_SOURCE_DIR})
