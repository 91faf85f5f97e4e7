# Installed layout (cmake --install, and the .deb CPack makes of it): the game in bin/, its
# content in share/busgame/content/, a desktop entry and an icon. The game finds its content at
# bin/../share/busgame/content, so the build tree gets the same layout: a link to content/.
include(GNUInstallDirs)
set(BUSGAME_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/busgame)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/${BUSGAME_SHARE_DIR})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/${BUSGAME_SHARE_DIR}/content
     SYMBOLIC)

install(TARGETS busgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${BUSGAME_SHARE_DIR}/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/busgame.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/busgame.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME busgame)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player 3D bus-driving game")
set(CPACK_PACKAGE_CONTACT "busgame developers <busgame@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The shared libraries the binary links (SDL2, SQLite, Bullet, epoxy, the C++ runtime) become
# its dependencies; the window needs a GL driver and the UI its font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
