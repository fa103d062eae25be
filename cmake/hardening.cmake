# Hardening and sanitizer options for every target of the project.
#
# Every build is hardened: position-independent executables, full RELRO (BIND_NOW), a stack protector
# and, where the compiler optimises, _FORTIFY_SOURCE. tests/robustness checks the built program for them.
# ZARNAVIA_SANITIZE=ON builds everything under AddressSanitizer and UndefinedBehaviorSanitizer, stopping
# at the first report; LeakSanitizer stays on, with tests/lsan.supp for the toolkit's own allocations.

option(ZARNAVIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

include(CheckPIESupported)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(OUTPUT_VARIABLE zarnavia_pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "The linker cannot make position-independent executables:\n${zarnavia_pie_output}")
endif()

add_compile_options(-fstack-protector-strong)
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,-z,relro,-z,now>")

if(ZARNAVIA_SANITIZE)
    set(zarnavia_sanitize_flags -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                -fno-sanitize-recover=all)
    add_compile_options(${zarnavia_sanitize_flags})
    add_link_options(${zarnavia_sanitize_flags})
else()
    # _FORTIFY_SOURCE needs optimisation, and the sanitizers check the same calls themselves.
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
