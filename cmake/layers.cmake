# hb_layer(<target> <folder> [FLAT] [<dependency>...])
#
# One static library per folder: every .cpp below <folder> (only those directly in it with
# FLAT, for a folder whose sub-folders are layers of their own), so adding a file needs no
# edit here. CONFIGURE_DEPENDS re-globs on each build.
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
    file(GLOB headers CONFIGURE_DEPENDS "${src}/*.h")
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${src}/*.cpp")
  endif()
  if(NOT sources)
    message(FATAL_ERROR "hb_layer(${name}): no sources in ${folder}/")
  endif()

  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  file(REMOVE_RECURSE "${root}")
  if(flat)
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

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# One test executable per folder of tests, each test case registered with CTest under the
# label `unit`; an executable whose cases run the real game or its real scenes passes
# LABEL e2e instead.
function(hb_layer_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${arg_LABEL})
endfunction()
