# The OpenGL renderer of the windowed game: every .cpp directly in app/render/ (not in
# sub-folders, which hold throwaway tools). It is the only library besides the window that
# talks to OpenGL, SDL_ttf, fontconfig and stb. In the browser it draws with WebGL 2 and
# stb_truetype, and the SDL_ttf face is left out.
file(GLOB hb_render_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/render/*.cpp")
if(EMSCRIPTEN)
  list(REMOVE_ITEM hb_render_sources "${CMAKE_SOURCE_DIR}/app/render/font_face_sdl.cpp")
  add_library(hb_render STATIC ${hb_render_sources})
  hb_include_root(hb_render app)
  hb_library_precompiled_headers(hb_render)
  target_link_libraries(hb_render PUBLIC hb_engine)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HB_RENDER_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(HB_RENDER_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(HB_RENDER_EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(HB_RENDER_STB REQUIRED IMPORTED_TARGET stb)
  pkg_check_modules(HB_RENDER_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  add_library(hb_render STATIC ${hb_render_sources})
  hb_include_root(hb_render app)
  hb_library_precompiled_headers(hb_render)
  target_link_libraries(hb_render PUBLIC PkgConfig::HB_RENDER_SDL2 PkgConfig::HB_RENDER_TTF
    PkgConfig::HB_RENDER_EPOXY PkgConfig::HB_RENDER_STB PkgConfig::HB_RENDER_FONTCONFIG hb_engine)
endif()
