# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit ARM Linux (Debian's arm64) with Debian's crossbuild-essential-arm64, against the
# arm64 packages of a multiarch system (dpkg --add-architecture arm64): Qt's arm64 CMake files name the
# machine's own moc, rcc and uic (qt6-base-dev-tools), so no sysroot and no QT_HOST_PATH are needed.
# ctest runs the test programs through qemu (qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)
# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
find_program(ZARNAVIA_QEMU NAMES qemu-aarch64-static qemu-aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARNAVIA_QEMU})
