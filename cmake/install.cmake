# What `cmake --install` puts where, in the usual layout under the prefix, and the packages
# CPack makes of it. The game finds its data relative to its own binary
# (bin/../share/huebrawl), so a prefix can be moved as a whole.
include(GNUInstallDirs)

set(HB_DATA_DESTINATION "${CMAKE_INSTALL_DATADIR}/huebrawl")
set(HB_APP_ID "com.huebrawl.game")

install(TARGETS huebrawl RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${HB_DATA_DESTINATION}/assets")
if(HB_GENERATED_SOUNDS_DIR)
  install(DIRECTORY "${HB_GENERATED_SOUNDS_DIR}/" DESTINATION "${HB_DATA_DESTINATION}/sounds"
          FILES_MATCHING PATTERN "*.wav")
endif()
if(HB_GENERATED_ICONS_DIR)
  foreach(size IN LISTS HB_ICON_SIZES)
    install(FILES "${HB_GENERATED_ICONS_DIR}/huebrawl-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME huebrawl.png)
  endforeach()
  install(FILES "${HB_GENERATED_ICONS_DIR}/huebrawl.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endif()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/${HB_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The release date follows SOURCE_DATE_EPOCH when it is set, so a package can be rebuilt
# byte for byte.
string(TIMESTAMP HB_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${CMAKE_SOURCE_DIR}/packaging/${HB_APP_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/generated/${HB_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/${HB_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${HB_MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/docs/automation.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# Debian looks for the licence of a package under this name.
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME copyright)

set(CPACK_PACKAGE_NAME "huebrawl")
set(CPACK_PACKAGE_VENDOR "Huebrawl")
set(CPACK_PACKAGE_CONTACT "Huebrawl developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Throw balls to win the grey crowd to your colour, then brawl")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "huebrawl")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# Libraries come from dpkg-shlibdeps; the font is opened by name through fontconfig, which
# no library link shows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
