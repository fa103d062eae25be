# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Hardening and sanitizer options for every target of the project.
#
# Every build is hardened: position-independent executables, full RELRO (BIND_NOW) or on Windows ASLR and
# DEP, a stack protector and, where the compiler optimises, _FORTIFY_SOURCE at the packager's level or else
# at 2.
# tests/robustness checks the built program for them.
# ZARNAVIA_SANITIZE=ON builds everything under AddressSanitizer and UndefinedBehaviorSanitizer, stopping
# at the first report; LeakSanitizer stays on, with tests/lsan.supp for the toolkit's own allocations.

option(ZARNAVIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-fstack-protector-strong)
if(WIN32)
    # PE has no RELRO; MinGW's ld marks the program for ASLR with high-entropy addresses and for DEP, said
    # here so that an older default cannot drop them.
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--dynamicbase,--high-entropy-va,--nxcompat>")
else()
    include(CheckPIESupported)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    check_pie_supported(OUTPUT_VARIABLE zarnavia_pie_output LANGUAGES CXX)
    if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
        message(WARNING "The linker cannot make position-independent executables:\n${zarnavia_pie_output}")
    endif()
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,-z,relro,-z,now>")
endif()

# The checks below compile with the flags of the build type, as a packager's CXXFLAGS and the compiler's
# own defaults leave them; a multi-config generator is judged by its Release flags. They run at every
# configure, so that changed flags are never judged by a cached answer.
include(CheckCXXSourceCompiles)
set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
if(NOT CMAKE_TRY_COMPILE_CONFIGURATION)
    set(CMAKE_TRY_COMPILE_CONFIGURATION Release)
endif()
set(CMAKE_REQUIRED_QUIET ON)

# A _FORTIFY_SOURCE that the packager's flags or the compiler already define (Debian's dpkg-buildflags,
# Fedora's -Wp,-D_FORTIFY_SOURCE=3, Ubuntu's compiler default) is left as it is, level 0 included.
unset(ZARNAVIA_FORTIFY_FROM_FLAGS CACHE)
check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error not defined\n#endif\nint main() {}"
                          ZARNAVIA_FORTIFY_FROM_FLAGS)

if(ZARNAVIA_SANITIZE)
    set(zarnavia_sanitize_flags -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                -fno-sanitize-recover=all)
    add_compile_options(${zarnavia_sanitize_flags})
    add_link_options(${zarnavia_sanitize_flags})
elseif(NOT ZARNAVIA_FORTIFY_FROM_FLAGS)
    # _FORTIFY_SOURCE needs optimisation, and the sanitizers check the same calls themselves.
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
    if(CMAKE_TRY_COMPILE_CONFIGURATION MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
        set(CMAKE_REQUIRED_DEFINITIONS -D_FORTIFY_SOURCE=2)
    endif()
endif()

# Whether the program comes out fortified after all, which tests/robustness checks: optimised, at a
# positive level, and not under the sanitizers.
unset(ZARNAVIA_FORTIFIED CACHE)
if(NOT ZARNAVIA_SANITIZE)
    check_cxx_source_compiles("#if !defined(__OPTIMIZE__) || !defined(_FORTIFY_SOURCE) || _FORTIFY_SOURCE < 1
#error not fortified
#endif
int main() {}" ZARNAVIA_FORTIFIED)
endif()
unset(CMAKE_REQUIRED_DEFINITIONS)
unset(CMAKE_REQUIRED_QUIET)
unset(CMAKE_TRY_COMPILE_CONFIGURATION)
