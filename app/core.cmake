# The parts of the executable that need no window: the command line, the script parser
# and runner, and the game session. They live in their own library so that tests can
# link them without SDL.
add_library(hb_app_core STATIC
  ${CMAKE_SOURCE_DIR}/app/options.cpp
  ${CMAKE_SOURCE_DIR}/app/script.cpp
  ${CMAKE_SOURCE_DIR}/app/script_runner.cpp
  ${CMAKE_SOURCE_DIR}/app/bot.cpp
  ${CMAKE_SOURCE_DIR}/app/asset_paths.cpp
  ${CMAKE_SOURCE_DIR}/app/content_check.cpp
  ${CMAKE_SOURCE_DIR}/app/frame_stats.cpp
  ${CMAKE_SOURCE_DIR}/app/dump_world.cpp
  ${CMAKE_SOURCE_DIR}/app/game_session.cpp)
target_include_directories(hb_app_core PUBLIC "${CMAKE_SOURCE_DIR}")
set(hb_app_layers "")
foreach(layer hb_scenes hb_game hb_services hb_framework)
  if(TARGET ${layer})
    list(APPEND hb_app_layers ${layer})
  endif()
endforeach()
target_link_libraries(hb_app_core PUBLIC ${hb_app_layers} hb_engine)
# The version printed by --version comes from the project() call, so it has one home.
target_compile_definitions(hb_app_core PRIVATE HB_VERSION="${CMAKE_PROJECT_VERSION}"
  HB_SOURCE_ASSETS="${HB_SOURCE_ASSETS}"
  HB_GENERATED_SOUNDS="${HB_GENERATED_SOUNDS_DIR}")
