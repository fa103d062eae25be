# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix, the POSIX thread
# model that std::thread needs). Builds both the toolkit (tools/windows) and the game. For the game, give
# ZARNAVIA_QT_WINDOWS, the toolkit's Windows prefix, and QT_HOST_PATH, the prefix of a native Qt of the
# same version whose moc, rcc and uic run here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARNAVIA_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZARNAVIA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARNAVIA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARNAVIA_MINGW_TRIPLET}-windres)

# Try-compiles read the toolchain again and need the same answers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZARNAVIA_QT_WINDOWS QT_HOST_PATH QT_HOST_PATH_CMAKE_DIR)

# Headers, libraries and packages come from the MinGW sysroot and the toolkit's Windows prefix only;
# programs (moc, windres) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARNAVIA_MINGW_TRIPLET})
if(ZARNAVIA_QT_WINDOWS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${ZARNAVIA_QT_WINDOWS})
    list(APPEND CMAKE_PREFIX_PATH ${ZARNAVIA_QT_WINDOWS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps the native Qt's CMake packages in the multiarch folder, not below QT_HOST_PATH/lib/cmake.
if(QT_HOST_PATH AND NOT QT_HOST_PATH_CMAKE_DIR)
    file(GLOB zarnavia_host_cmake_dirs LIST_DIRECTORIES true "${QT_HOST_PATH}/lib/*-linux-gnu/cmake")
    if(zarnavia_host_cmake_dirs)
        list(GET zarnavia_host_cmake_dirs 0 QT_HOST_PATH_CMAKE_DIR)
        set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH_CMAKE_DIR} CACHE PATH "The native Qt's CMake packages")
    endif()
endif()
