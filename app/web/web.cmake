# The browser build of the game: the web platform layer (app/web) over the same session,
# renderer and scenes as the desktop, linked into huebrawl.js + .wasm + .data beside the page.
#
# The sound effects and icons are made by tools that run on the building machine, so this
# build takes them from a desktop build tree (HB_WEB_HOST_BUILD, which ./web prepares).
set(HB_WEB_HOST_BUILD "" CACHE PATH "A desktop build tree holding generated/sounds and generated/icons")
set(HB_WEB_OUTPUT_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page and its files go")
set(HB_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf is")
if(NOT HB_WEB_HOST_BUILD OR NOT EXISTS "${HB_WEB_HOST_BUILD}/generated/sounds"
   OR NOT EXISTS "${HB_WEB_HOST_BUILD}/tools/hb_icon_gen")
  message(FATAL_ERROR "HB_WEB_HOST_BUILD must name a desktop build tree whose hb_sfx and "
                      "hb_icons targets are built (./web does this)")
endif()
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${HB_WEB_FONT_DIR}/${font}")
    message(FATAL_ERROR "The web build needs ${HB_WEB_FONT_DIR}/${font} (fonts-dejavu-core)")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../render/render.cmake)

file(GLOB hb_web_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
add_executable(huebrawl_web ${hb_web_sources})
target_link_libraries(huebrawl_web PRIVATE hb_app_core hb_render)
set_target_properties(huebrawl_web PROPERTIES OUTPUT_NAME huebrawl SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${HB_WEB_OUTPUT_DIR}")

# The packed file system mirrors an installed prefix (share/huebrawl/...), where the game's
# own look-up already finds its data; the fonts go beside it, where the glyph atlas reads.
set(hb_web_data
    "${CMAKE_SOURCE_DIR}/assets@/share/huebrawl/assets"
    "${HB_WEB_HOST_BUILD}/generated/sounds@/share/huebrawl/sounds"
    "${HB_WEB_FONT_DIR}/DejaVuSans.ttf@/share/huebrawl/fonts/DejaVuSans.ttf"
    "${HB_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/share/huebrawl/fonts/DejaVuSans-Bold.ttf")
set(hb_web_preload "")
foreach(entry IN LISTS hb_web_data)
  list(APPEND hb_web_preload "SHELL:--preload-file \"${entry}\"")
endforeach()
target_link_options(huebrawl_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lopenal -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_hb_web_dump,_hb_web_audio_gesture -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sENVIRONMENT=web --exclude-file "*/.*" ${hb_web_preload})
# The data is packed at link time; a change to the assets must link again.
file(GLOB_RECURSE hb_web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET huebrawl_web APPEND PROPERTY LINK_DEPENDS ${hb_web_assets})

# The page itself: its HTML, script, manifest and the icons.
set(hb_web_page_files index.html web_page.js manifest.webmanifest)
set(hb_web_page_outputs "")
foreach(file IN LISTS hb_web_page_files)
  add_custom_command(
    OUTPUT "${HB_WEB_OUTPUT_DIR}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_LIST_DIR}/page/${file}"
            "${HB_WEB_OUTPUT_DIR}/${file}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/page/${file}"
    VERBATIM)
  list(APPEND hb_web_page_outputs "${HB_WEB_OUTPUT_DIR}/${file}")
endforeach()
# The home-screen icons at the sizes a web app manifest asks for, drawn by the host's tool.
set(hb_web_icons "${HB_WEB_OUTPUT_DIR}/icons/huebrawl-192.png"
    "${HB_WEB_OUTPUT_DIR}/icons/huebrawl-512.png" "${HB_WEB_OUTPUT_DIR}/icons/huebrawl.svg")
add_custom_command(
  OUTPUT ${hb_web_icons}
  COMMAND "${HB_WEB_HOST_BUILD}/tools/hb_icon_gen" "${HB_WEB_OUTPUT_DIR}/icons" 192 512
  DEPENDS "${HB_WEB_HOST_BUILD}/tools/hb_icon_gen"
  COMMENT "Drawing the page's icons"
  VERBATIM)
list(APPEND hb_web_page_outputs ${hb_web_icons})
add_custom_target(hb_web_page ALL DEPENDS ${hb_web_page_outputs})
add_dependencies(huebrawl_web hb_web_page)
