# The settings store and the Options dialog.
add_library(tavik_options STATIC
    ${CMAKE_CURRENT_LIST_DIR}/options_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_template.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
)
target_include_directories(tavik_options PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tavik_options PUBLIC tavik_core tavik_dialogs PRIVATE tavik_registry)
