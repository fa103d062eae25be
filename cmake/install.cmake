# Installation and packaging.
include(GNUInstallDirs)

# The AppStream id, which also names the icon and the metainfo file; the desktop entry keeps the name
# "zarnavia.desktop" that the program gives to the desktop as its own.
set(ZARNAVIA_APP_ID io.github.zarnavia.Zarnavia)
set(ZARNAVIA_DESKTOP_ID zarnavia)
# Date of the release PROJECT_VERSION, as YYYY-MM-DD.
set(ZARNAVIA_RELEASE_DATE 2026-12-22)

configure_file(data/${ZARNAVIA_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${ZARNAVIA_APP_ID}.metainfo.xml
               @ONLY)

# The program finds Qt in the system's library directories, so it is installed without a run path.
set_target_properties(zarnavia PROPERTIES INSTALL_RPATH "")
install(TARGETS zarnavia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${ZARNAVIA_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ZARNAVIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/icons/zarnavia.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZARNAVIA_APP_ID}.svg)

# `cpack` in the build directory makes zarnavia_<version>_<arch>.deb for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarnavia)
set(CPACK_PACKAGE_VENDOR "Zarnavia project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board game for children about the history of science and invention")
set(CPACK_PACKAGE_DESCRIPTION
    "Zarnavia (Зарнавия) is a board game for up to three players who share one computer.
Each player drags a flag along a winding path of 100 squares from START to FINISH,
past eighteen pictures of inventions. Red squares set a player back, green squares
help, and a card tells whom the player met there and what follows.
The game is in Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zarnavia project")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps adds the libraries the binary links; named here are the package with the SVG icon
# engine that draws the window's icon, and the fonts the texts are set in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2")
# Russian labels on the buttons of Qt's own message boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)
