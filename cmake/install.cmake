# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and packaging.
include(GNUInstallDirs)

# The application id: it names the desktop entry, the metainfo file and the icon, and the program gives
# it to the desktop as its own (Wayland's app_id).
set(ZARNAVIA_APP_ID io.github.zarnavia.Zarnavia)
# The program goes where Debian keeps games, below the install prefix; everything else follows
# GNUInstallDirs. Distributions that keep games in bin/ set it to bin.
set(ZARNAVIA_INSTALL_GAMESDIR games CACHE STRING "Directory of the program, relative to the install prefix")
# Who answers for the packages: the Maintainer of the .deb, the Packager of the RPM and the contact in the
# copyright file.
set(ZARNAVIA_PACKAGE_CONTACT "Zarnavia developers <developers@zarnavia.github.io>"
    CACHE STRING "Name and e-mail address of the packages' maintainer")

include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
# Sets ZARNAVIA_RELEASE_DATE, the date of the release PROJECT_VERSION, from NEWS.
zarnavia_debian_changelog(${PROJECT_SOURCE_DIR}/NEWS ${CMAKE_CURRENT_BINARY_DIR}/changelog
                          "${ZARNAVIA_PACKAGE_CONTACT}")
configure_file(data/${ZARNAVIA_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${ZARNAVIA_APP_ID}.metainfo.xml
               @ONLY)
configure_file(data/copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

# The manual page and the changelog, compressed as Debian wants them: at most, and without a time stamp.
find_program(ZARNAVIA_GZIP gzip REQUIRED)
set(zarnavia_gzipped)
foreach(pair "data/zarnavia.6;${PROJECT_SOURCE_DIR}/data/zarnavia.6"
             "changelog;${CMAKE_CURRENT_BINARY_DIR}/changelog")
    list(GET pair 0 name)
    list(GET pair 1 source)
    get_filename_component(name ${name} NAME)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
                       COMMAND ${ZARNAVIA_GZIP} -9 -n -c ${source} > ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
                       DEPENDS ${source} COMMENT "Compressing ${name}")
    list(APPEND zarnavia_gzipped ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(zarnavia_docs ALL DEPENDS ${zarnavia_gzipped})

# Where the program and the menu entry go, as install-time paths: the prefix is known only then.
foreach(dir ZARNAVIA_INSTALL_GAMESDIR CMAKE_INSTALL_DATADIR)
    if(IS_ABSOLUTE "${${dir}}")
        set(zarnavia_${dir} "${${dir}}")
    else()
        set(zarnavia_${dir} "\${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()

# The program finds Qt in the system's library directories, so it is installed without a run path.
set_target_properties(zarnavia PROPERTIES INSTALL_RPATH "")
install(TARGETS zarnavia RUNTIME DESTINATION ${ZARNAVIA_INSTALL_GAMESDIR})
# A stripped install (cpack, `cmake --install --strip`) also drops the compilers' version strings, as
# Debian's dh_strip does.
if(CMAKE_OBJCOPY)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}${zarnavia_ZARNAVIA_INSTALL_GAMESDIR}/zarnavia\"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()")
endif()

# The menu entry starts the program by its full installed path, wherever the prefix and whether games/ is
# on the PATH or not (Fedora's has no /usr/games). It is written at install time, into a folder of its own
# for each destination, so that installs running side by side never share the file.
install(CODE "set(ZARNAVIA_EXEC \"${zarnavia_ZARNAVIA_INSTALL_GAMESDIR}/zarnavia\")
string(MD5 zarnavia_destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
set(zarnavia_desktop \"${CMAKE_CURRENT_BINARY_DIR}/install/\${zarnavia_destination}/${ZARNAVIA_APP_ID}.desktop\")
configure_file(\"${PROJECT_SOURCE_DIR}/data/${ZARNAVIA_APP_ID}.desktop.in\" \"\${zarnavia_desktop}\" @ONLY)
file(INSTALL DESTINATION \"${zarnavia_CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE FILES \"\${zarnavia_desktop}\")")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ZARNAVIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/icons/zarnavia.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZARNAVIA_APP_ID}.svg)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zarnavia.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack` in the build directory makes zarnavia_<version>_<arch>.deb for /usr, and `cpack -G RPM`
# zarnavia-<version>-<release>.<arch>.rpm.
set(CPACK_GENERATOR DEB)
# The values below reach cpack as they are written here, the regular expressions' backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME zarnavia)
set(CPACK_PACKAGE_VENDOR "Zarnavia developers")
set(CPACK_PACKAGE_CONTACT "${ZARNAVIA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board game for children about the history of science and invention")
# At most 80 columns a line, as Debian's tools show it.
set(CPACK_PACKAGE_DESCRIPTION
    "Zarnavia (Зарнавия) is a board game for up to three players who share one
computer. Each player drags a flag along a winding path of 100 squares from
START to FINISH, past eighteen pictures of inventions. Red squares set a player
back, green squares help, and a card tells whom the player met there and what
follows. The game is in Russian.")
set(CPACK_STRIP_FILES ON)

# The .deb and the RPM install under /usr, their generators' default; the source package at its top.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZARNAVIA_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The packages are labelled with the architecture the program is built for, which in a cross build
# (tools/arm64) is not the one of the machine whose dpkg and uname cpack would ask. dpkg-architecture names
# the Debian architecture of the compiler's multiarch triplet (aarch64-linux-gnu: arm64).
find_program(ZARNAVIA_DPKG_ARCHITECTURE dpkg-architecture)
if(CMAKE_LIBRARY_ARCHITECTURE AND ZARNAVIA_DPKG_ARCHITECTURE)
    execute_process(COMMAND ${ZARNAVIA_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
# dpkg-shlibdeps adds the libraries the binary links, libqt6svg6 with the SVG icon engine among them;
# named here are the fonts. The board and the buttons are set in Liberation Serif, fontconfig's Times New
# Roman: Debian 12 has its version 2 in fonts-liberation2, Debian 13 in fonts-liberation (1:2.1.5), with
# fonts-liberation2 left as a transitional package. The cards take the desktop's own message-box font, which
# on a bare X session is fontconfig's sans-serif: its list of faces names DejaVu Sans but no Liberation face,
# so with Liberation alone every generic family falls to the first face found, Liberation Mono. DejaVu, the
# faces fontconfig's lists start with, gives those families a proportional face with Cyrillic.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation (>= 1:2) | fonts-liberation2, fonts-dejavu-core")
# Russian labels on the buttons of Qt's own message boxes, and Qt's platform for Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# Not relocatable: the menu entry names the program by its path.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# No /usr/lib/.build-id links, whose folders every package would share.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none")
set(CPACK_RPM_PACKAGE_RELEASE 1)
# RPM names an architecture by the processor, as the compiler targets it (aarch64, x86_64).
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE GPL-3.0-or-later)
set(CPACK_RPM_PACKAGE_GROUP Amusements/Games)
set(CPACK_RPM_PACKAGE_SUMMARY "Board game for children about the history of science and invention")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# rpmbuild finds the libraries the binary links; the fonts are those of the .deb, for the same reasons.
# font(...) is the capability that rpm's fontconfig provider gives the fonts' packages of Fedora, openSUSE
# and Mageia, whatever the package is called there. Distributions whose packages carry no such capability
# (ALT) name their packages instead: fonts-ttf-liberation, fonts-ttf-dejavu.
set(ZARNAVIA_RPM_FONT_REQUIRES "font(liberationserif), font(dejavusans)"
    CACHE STRING "The RPM's requirements on the fonts, as a Requires line")
set(CPACK_RPM_PACKAGE_REQUIRES "${ZARNAVIA_RPM_FONT_REQUIRES}")
# The package owns its own files and its doc folder, never the folders that other packages share.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/${ZARNAVIA_INSTALL_GAMESDIR} /usr/share/applications /usr/share/metainfo /usr/share/icons
    /usr/share/icons/hicolor /usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps
    /usr/share/man /usr/share/man/man6)

# `cpack --config CPackSourceConfig.cmake` packs the source tree, without the build folders and Git's.
string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" zarnavia_source_regex "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" zarnavia_binary_regex "${CMAKE_BINARY_DIR}")
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME zarnavia-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "^${zarnavia_source_regex}/build" "^${zarnavia_source_regex}/\\.git(/|$)"
                              "^${zarnavia_binary_regex}/")
include(CPack)
