# The program's state, which the shell owns and the settings store fills.
add_library(tavik_program STATIC ${CMAKE_CURRENT_LIST_DIR}/app/frame_pacer.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/debugger/debugged_step.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/menu/recent_rom.cpp)
target_include_directories(tavik_program PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tavik_program PUBLIC tavik_core tavik_play tavik_presentation
                      PRIVATE tavik_dialogs Threads::Threads)

# The settings store and the Options dialog, and the folder the open-file dialog starts in.
add_library(tavik_options STATIC
    ${CMAKE_CURRENT_LIST_DIR}/settings/options_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/options_template.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/play_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/rom_choices_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/rom_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/settings_store.cpp
)
target_include_directories(tavik_options PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tavik_options PUBLIC tavik_program tavik_dialogs
                      PRIVATE tavik_registry tavik_input_library tavik_sound tavik_graphics tavik_presentation)
# The demo rom is looked for where it is installed, and in the source tree by a program run
# from the build tree.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/settings/rom_folder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    TAVIK_INSTALL_DATADIR="${CMAKE_INSTALL_FULLDATADIR}"
    TAVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAVIK_BUILD_DIR="${PROJECT_BINARY_DIR}")
