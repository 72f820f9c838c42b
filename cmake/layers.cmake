# Sources, relative to the source tree, that talk to one platform's libraries: SQLite's
# preference store and libcurl's HTTP transport on the desktop (no SQLite source ships for
# em++ here, and the browser keeps the preferences in its own storage), the browser's fetch
# on the web. Each build leaves out the other's.
set(HB_DESKTOP_ONLY_SOURCES
    engine/sqlite_preference_store.cpp
    engine/durable_preference_store.cpp
    engine/http/curl_transport.cpp)
set(HB_WEB_ONLY_SOURCES
    engine/http/fetch_transport.cpp)
set(HB_OTHER_PLATFORM_SOURCES ${HB_WEB_ONLY_SOURCES})
set(HB_OTHER_PLATFORM_TESTS "")

# Each layer is one static library made of every .cpp below its folders (a ;-list), so
# adding a file to a layer needs no edit here. CONFIGURE_DEPENDS re-globs on each build.
# A layer with no sources yet makes no target, and layers that depend on it skip it.
# The other platform's sources (HB_OTHER_PLATFORM_SOURCES) are left out.
function(hb_layer name dirs)
  set(sources "")
  foreach(dir ${dirs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  hb_drop_sources(sources ${HB_OTHER_PLATFORM_SOURCES})
  if(NOT sources)
    return()
  endif()
  set(deps "")
  foreach(dep ${ARGN})
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# Removes the given source-relative paths from the list variable `var`.
function(hb_drop_sources var)
  set(kept ${${var}})
  foreach(path ${ARGN})
    list(REMOVE_ITEM kept "${CMAKE_SOURCE_DIR}/${path}")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# One test executable per layer, each test case registered with CTest. In the web build the
# executable is one test run under node: a node start per test case would cost more than
# the tests.
function(hb_layer_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  hb_drop_sources(sources ${HB_OTHER_PLATFORM_TESTS})
  if(NOT sources)
    return()
  endif()
  set(deps "")
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE HB_TEST_ASSETS="${HB_SOURCE_ASSETS}")
  if(EMSCRIPTEN)
    hb_node_test(${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
