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

# hb_layer(<target> <folder> [FLAT] [<dependency>...])
#
# One static library per folder: every .cpp below <folder> (only those directly in it with
# FLAT, for a folder whose sub-folders are layers of their own), so adding a file needs no
# edit here. CONFIGURE_DEPENDS re-globs on each build. The other platform's sources
# (HB_OTHER_PLATFORM_SOURCES) are left out.
#
# Each dependency is a layer declared before this one or an imported library; any other name
# stops the configure step, so a typo cannot quietly drop an arrow. A layer's headers are
# reached through an include root of its own under the build tree, holding only its folder,
# so `#include "match/ball.h"` works from the match and everything above it and fails to
# compile from below. tools/layers/check reads these calls and checks the include lines
# against the same arrows, with a message naming the file and line.
function(hb_layer name folder)
  set(flat OFF)
  set(deps ${ARGN})
  if(deps)
    list(GET deps 0 first)
    if(first STREQUAL "FLAT")
      set(flat ON)
      list(REMOVE_AT deps 0)
    endif()
  endif()
  foreach(dep ${deps})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "hb_layer(${name}): unknown dependency '${dep}' (not a layer declared "
                          "before it, nor an imported library)")
    endif()
  endforeach()

  set(src "${CMAKE_SOURCE_DIR}/${folder}")
  if(flat)
    file(GLOB sources CONFIGURE_DEPENDS "${src}/*.cpp")
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${src}/*.cpp")
  endif()
  hb_drop_sources(sources ${HB_OTHER_PLATFORM_SOURCES})
  if(NOT sources)
    message(FATAL_ERROR "hb_layer(${name}): no sources in ${folder}/")
  endif()

  add_library(${name} STATIC ${sources})
  # Shadowing and lossy conversions in the layers' own code. Sign conversions are left out
  # unless asked for (ALL): every index into a std::vector by an int would need a cast.
  if(HB_EXTRA_WARNINGS)
    target_compile_options(${name} PRIVATE -Wshadow -Wconversion)
    if(NOT HB_EXTRA_WARNINGS STREQUAL "ALL")
      target_compile_options(${name} PRIVATE -Wno-sign-conversion)
    endif()
  endif()
  hb_library_precompiled_headers(${name})
  if(flat)
    hb_include_root(${name} ${folder} FLAT)
  else()
    hb_include_root(${name} ${folder})
  endif()
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# hb_include_root(<target> <folder> [FLAT]): gives <target> and what links it an include root
# holding only <folder> (only the headers directly in it with FLAT), linked from the build
# tree, so `#include "<folder>/x.h"` works and no other folder of the sources is reachable
# through it.
function(hb_include_root target folder)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  set(src "${CMAKE_SOURCE_DIR}/${folder}")
  file(REMOVE_RECURSE "${root}")
  if("FLAT" IN_LIST ARGN)
    file(GLOB headers CONFIGURE_DEPENDS "${src}/*.h")
    file(MAKE_DIRECTORY "${root}/${folder}")
    foreach(header ${headers})
      get_filename_component(file_name "${header}" NAME)
      file(CREATE_LINK "${header}" "${root}/${folder}/${file_name}" SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${src}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# Removes the given source-relative paths from the list variable `var`.
function(hb_drop_sources var)
  set(kept ${${var}})
  foreach(path ${ARGN})
    list(REMOVE_ITEM kept "${CMAKE_SOURCE_DIR}/${path}")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# hb_layer_tests(<name> <folder of tests/> [E2E <filter>] [RENDER <filter>] <libraries>...)
#
# One test executable per folder of tests, each test case registered with CTest and labelled:
# `render` for the cases the RENDER GoogleTest filter selects (they need OpenGL or Xvfb),
# `e2e` for the other cases of the E2E filter (they run the real game process or its real
# scenes), `unit` for the rest, so `ctest -L unit` runs the fast set. In the web build the
# executable is one test run under node (label `wasm`): a node start per test case would cost
# more than the tests.
function(hb_layer_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "E2E;RENDER" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  hb_drop_sources(sources ${HB_OTHER_PLATFORM_TESTS})
  if(NOT sources)
    return()
  endif()
  foreach(dep ${arg_UNPARSED_ARGUMENTS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "hb_layer_tests(${name}): unknown library '${dep}'")
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE HB_TEST_ASSETS="${HB_SOURCE_ASSETS}")
  hb_test_precompiled_headers(${name})
  if(EMSCRIPTEN)
    hb_node_test(${name})
    return()
  endif()
  set(others "")
  if(arg_RENDER)
    gtest_discover_tests(${name} TEST_FILTER "${arg_RENDER}" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 LABELS render)
    string(APPEND others ":${arg_RENDER}")
  endif()
  if(arg_E2E)
    set(e2e "${arg_E2E}")
    if(arg_RENDER)
      string(APPEND e2e "-${arg_RENDER}")
    endif()
    gtest_discover_tests(${name} TEST_FILTER "${e2e}" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 LABELS e2e)
    string(APPEND others ":${arg_E2E}")
  endif()
  if(others)
    string(SUBSTRING "${others}" 1 -1 others)
    gtest_discover_tests(${name} TEST_FILTER "-${others}" DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 LABELS unit)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS unit)
  endif()
endfunction()

# hb_test_precompiled_headers(<target>): googletest, gmock, nlohmann/json and the standard
# headers most test files include, parsed once per test executable instead of once per file.
# Reading them was about a third of what clang spent on a test file; GCC spends most of its
# time generating the code and gains less. Only outside headers go in, never the game's own,
# so a test that forgets to include the header of what it tests still fails to compile. Each
# executable builds its own (their flags differ). -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# compiles every file on its own includes alone. Not in the em++ build, which has not been
# tried with it.
function(hb_test_precompiled_headers target)
  if(EMSCRIPTEN)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <gmock/gmock.h> <gtest/gtest.h> <nlohmann/json.hpp>
    <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <random> <set> <sstream> <string> <string_view> <thread> <vector>)
endfunction()

# hb_library_precompiled_headers(<target>): with HB_LIBRARY_PCH, a library precompiles the
# outside headers its files include most (nlohmann/json, GLM, the common standard headers).
# Off by default and in the desktop trees ./check builds, where every file must compile on
# its own includes; the browser test's build of the page, which only has to play, turns it on.
option(HB_LIBRARY_PCH "Precompile the common outside headers in the game's libraries" OFF)
function(hb_library_precompiled_headers target)
  if(NOT HB_LIBRARY_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <nlohmann/json.hpp> <glm/glm.hpp>
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <utility> <vector>)
endfunction()
