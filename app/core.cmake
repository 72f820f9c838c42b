# The command line is a library of its own: the build turns its option table into the
# manual page, with a tool that needs none of the game.
add_library(hb_options STATIC ${CMAKE_SOURCE_DIR}/app/options.cpp)
hb_include_root(hb_options app)
# Whole-text number parsing comes from the engine's number-format helper.
target_link_libraries(hb_options PRIVATE hb_engine)
# The version printed by --version comes from the project() call, so it has one home.
target_compile_definitions(hb_options PRIVATE HB_VERSION="${CMAKE_PROJECT_VERSION}")
# The page is written by a program the build runs, so only a build for this machine has it.
if(NOT EMSCRIPTEN)
  add_executable(hb_man_page ${CMAKE_SOURCE_DIR}/app/man_page_main.cpp)
  target_link_libraries(hb_man_page PRIVATE hb_options)
  set(HB_MAN_PAGE "${CMAKE_BINARY_DIR}/generated/man/huebrawl.6"
      CACHE INTERNAL "The manual page the build writes from the option table")
  add_custom_command(
    OUTPUT "${HB_MAN_PAGE}"
    COMMAND hb_man_page "${HB_MAN_PAGE}"
    DEPENDS hb_man_page
    COMMENT "Writing the manual page from the option table"
    VERBATIM)
  add_custom_target(hb_man ALL DEPENDS "${HB_MAN_PAGE}")
endif()

# The parts of the executable that need no window: the script parser
# and runner, and the game session. They live in their own library so that tests can
# link them without SDL.
add_library(hb_app_core STATIC
  ${CMAKE_SOURCE_DIR}/app/script.cpp
  ${CMAKE_SOURCE_DIR}/app/script_runner.cpp
  ${CMAKE_SOURCE_DIR}/app/bot.cpp
  ${CMAKE_SOURCE_DIR}/app/asset_paths.cpp
  ${CMAKE_SOURCE_DIR}/app/content_check.cpp
  ${CMAKE_SOURCE_DIR}/app/frame_budget.cpp
  ${CMAKE_SOURCE_DIR}/app/frame_stats.cpp
  ${CMAKE_SOURCE_DIR}/app/toast.cpp
  ${CMAKE_SOURCE_DIR}/app/dump_world.cpp
  ${CMAKE_SOURCE_DIR}/app/dump_assert.cpp
  ${CMAKE_SOURCE_DIR}/app/input_recorder.cpp
  ${CMAKE_SOURCE_DIR}/app/script_edits.cpp
  ${CMAKE_SOURCE_DIR}/app/script_social.cpp
  ${CMAKE_SOURCE_DIR}/app/game_session.cpp)
hb_include_root(hb_app_core app)
hb_library_precompiled_headers(hb_app_core)
target_link_libraries(hb_app_core PUBLIC hb_options hb_scenes)
