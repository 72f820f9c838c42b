# The web build: the same libraries and their tests compiled by em++ to WebAssembly. What the
# desktop build finds with pkg-config is either header-only (taken from the host's headers) or
# has a browser counterpart, so the few sources that talk to a desktop library are left out
# (HB_DESKTOP_ONLY_SOURCES in layers.cmake) and their counterparts come from the web side.

set(HB_OTHER_PLATFORM_SOURCES ${HB_DESKTOP_ONLY_SOURCES})

# Tests of what the web build leaves out (the SQLite store, curl), or that need what a browser
# cannot give a program: child processes, sockets and threads of its own.
set(HB_OTHER_PLATFORM_TESTS
    tests/engine/preference_store_test.cpp
    tests/engine/preference_crash_test.cpp
    tests/engine/http/http_client_test.cpp
    tests/services/local_analytics_platform_test.cpp
    tests/services/attribution_log_test.cpp
    tests/match/g_system_test.cpp
    tests/progression/geo_country_test.cpp)

# No pthreads: a -pthread build needs SharedArrayBuffer, so the page would have to be served
# with cross-origin isolation headers, and a browser's main thread may not block to wait for
# a worker anyway. Work the desktop hands to a thread runs on the main thread between frames
# here (engine/background_task.h).
#
# Exceptions are part of the game's error handling. The routines' awaiters hand control from
# one coroutine to the next as tail calls, which WebAssembly has only with -mtail-call.
# clang 14 warns on every coroutine that it takes them from std::experimental, which is
# where this libc++ keeps them (engine/coroutine.h).
# Only those: clang 14 also turns ordinary calls in tail position into wasm tail calls, and
# then a struct passed by value reaches the callee through the caller's frame, which the
# tail call has already given up (a second Triangle of a quad got a corner as its colour).
# Coroutine hand-overs are `musttail` and stay tail calls without sibling-call optimisation.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1)

# Header-only libraries from the host: a folder of links to just them, so that the rest of
# /usr/include (glibc's headers) never comes before emscripten's own.
set(hb_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${hb_host_headers}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "The web build needs the host's /usr/include/${dir} (scripts/install-deps)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${hb_host_headers}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${hb_host_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# googletest from its source, compiled by em++ like the code it tests.
if(HB_BUILD_TESTS)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# A test executable as one CTest test run by node, with the host's file system (the tests
# read the assets from the source tree and write into temporary folders). Labelled so a
# run can pick the WebAssembly tests alone.
function(hb_node_test name)
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME wasm.${name} COMMAND node "$<TARGET_FILE:${name}>")
  set_tests_properties(wasm.${name} PROPERTIES LABELS wasm TIMEOUT 900)
endfunction()
