# Installing and packaging: `cmake --install` lays the game out in the usual prefix
# (bin/, share/nimbrel/assets, share/applications, share/metainfo, share/icons/hicolor), and CPack
# turns that into a .deb whose dependencies dpkg-shlibdeps reads off the binary (SDL2, SDL2_mixer,
# SDL2_ttf, Bullet, SQLite, GLES, EGL) plus the font the text is drawn with.
set(app_id org.nimbrel.Nimbrel)

# The icon is the game's own art: the "AppIcon" scene rendered offscreen by the freshly built binary.
# Its log and saved state go to a folder of the build tree, not the builder's home.
set(icon "${CMAKE_BINARY_DIR}/packaging/${app_id}.png")
set(icon_home "${CMAKE_BINARY_DIR}/packaging/icon-run")
add_custom_command(OUTPUT "${icon}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_home}"
  COMMAND "${CMAKE_COMMAND}" -E env XDG_DATA_HOME=${icon_home} SDL_AUDIODRIVER=dummy
          NIMBREL_ASSETS=${CMAKE_SOURCE_DIR}/assets
          $<TARGET_FILE:nimbrel> --offscreen --size 256x256 --scene AppIcon --frames 3 --log-level warning
          --prefs ${icon_home}/prefs.db --screenshot "${icon}"
  DEPENDS nimbrel
  COMMENT "Rendering the application icon")
add_custom_target(nimbrel_icon ALL DEPENDS "${icon}")

# The day the version in project() was released (AppStream lists it).
set(NIMBREL_RELEASE_DATE 2026-12-25)
configure_file("${CMAKE_SOURCE_DIR}/packaging/${app_id}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/${app_id}.metainfo.xml" @ONLY)

install(TARGETS nimbrel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/nimbrel/assets")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/${app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")

set(CPACK_PACKAGE_NAME nimbrel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait 3D arena brawler: charge, dash and knock rivals off the arena")
set(CPACK_PACKAGE_CONTACT "Nimbrel developers <nimbrel@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Loaded at run time rather than linked: the font, and the Mesa drivers behind EGL and GLES.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl-mesa0, libgl1-mesa-dri")
include(CPack)
