# The parts of the executable that need no window: the command line and the script
# parser. They live in their own library so that tests can link them without SDL.
add_library(hb_app_core STATIC ${CMAKE_SOURCE_DIR}/app/options.cpp ${CMAKE_SOURCE_DIR}/app/script.cpp)
target_include_directories(hb_app_core PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(hb_app_core PUBLIC hb_engine)
# The version printed by --version comes from the project() call, so it has one home.
target_compile_definitions(hb_app_core PRIVATE HB_VERSION="${CMAKE_PROJECT_VERSION}")
