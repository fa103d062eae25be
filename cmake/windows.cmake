# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What makes zarnavia.exe a Windows program: no console, the icon drawn from the SVG at 16 to 256 px, a
# version resource and the application manifest. tools/windows cross-compiles with cmake/mingw-w64.cmake.

set(ZARNAVIA_WINDOWS_NAME "Зарнавия")
set(ZARNAVIA_WINDOWS_PUBLISHER "Zarnavia developers")
set(ZARNAVIA_SOURCE_URL "https://github.com/zarnavia/zarnavia" CACHE STRING "Where the game's source code is")
set(ZARNAVIA_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," ZARNAVIA_WINDOWS_VERSION_COMMAS ${ZARNAVIA_WINDOWS_VERSION})

# The icon's sizes in pixels: Explorer's small to extra-large views and the task switcher at 100 % to 200 %.
set(ZARNAVIA_WINDOWS_ICON_SIDES 16 20 24 32 40 48 64 96 128 256)
find_program(ZARNAVIA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZARNAVIA_ICOTOOL icotool REQUIRED)
set(ZARNAVIA_WINDOWS_ICON ${CMAKE_CURRENT_BINARY_DIR}/windows/zarnavia.ico)
set(zarnavia_icon_pngs)
set(zarnavia_icon_args)
foreach(side ${ZARNAVIA_WINDOWS_ICON_SIDES})
    set(png ${CMAKE_CURRENT_BINARY_DIR}/windows/icon-${side}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${ZARNAVIA_RSVG_CONVERT} --width=${side} --height=${side} --keep-aspect-ratio
                               --output=${png} ${PROJECT_SOURCE_DIR}/assets/icons/zarnavia.svg
                       DEPENDS ${PROJECT_SOURCE_DIR}/assets/icons/zarnavia.svg VERBATIM)
    list(APPEND zarnavia_icon_pngs ${png})
    # Windows keeps the largest size as PNG; the others as bitmaps, which every part of the shell reads.
    if(side EQUAL 256)
        list(APPEND zarnavia_icon_args --raw=${png})
    else()
        list(APPEND zarnavia_icon_args ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${ZARNAVIA_WINDOWS_ICON}
                   COMMAND ${ZARNAVIA_ICOTOOL} --create --output=${ZARNAVIA_WINDOWS_ICON} ${zarnavia_icon_args}
                   DEPENDS ${zarnavia_icon_pngs} VERBATIM)

set(ZARNAVIA_WINDOWS_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/windows/zarnavia.manifest)
configure_file(data/windows/zarnavia.manifest ${ZARNAVIA_WINDOWS_MANIFEST} @ONLY)
configure_file(data/windows/zarnavia.rc.in ${CMAKE_CURRENT_BINARY_DIR}/windows/zarnavia.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/windows/zarnavia.rc PROPERTIES
                            OBJECT_DEPENDS "${ZARNAVIA_WINDOWS_ICON};${ZARNAVIA_WINDOWS_MANIFEST}")
target_sources(zarnavia PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows/zarnavia.rc)
# windres reads the resource script as UTF-8, as its pragma says.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")
set_target_properties(zarnavia PROPERTIES WIN32_EXECUTABLE ON)
