# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes NEWS as a Debian changelog, the format of /usr/share/doc/zarnavia/changelog.gz in a native
# package, and sets ZARNAVIA_RELEASE_DATE (YYYY-MM-DD) from the newest entry, which must be PROJECT_VERSION.
#
# NEWS holds one entry per release, the newest first: a line "Zarnavia VERSION (YYYY-MM-DD)", a blank
# line, then items that start with "- " and continue on lines indented by two spaces.

function(zarnavia_debian_changelog news out maintainer)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
    # One list element per line; a ";" inside a line stands in as the unit separator until the end.
    string(ASCII 31 unit_separator)
    file(READ ${news} content)
    string(REPLACE ";" "${unit_separator}" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(text "")
    set(entry "")
    set(newest "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^Zarnavia ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
            set(version ${CMAKE_MATCH_1})
            set(date ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
            if(NOT newest)
                set(newest ${version})
                set(ZARNAVIA_RELEASE_DATE ${date} PARENT_SCOPE)
            endif()
            string(APPEND text "${entry}")
            # The date as Debian's changelog writes it (RFC 5322, midnight UTC); date refuses a day that
            # does not exist.
            execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${date} OUTPUT_VARIABLE stamp
                            RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE
                            ERROR_STRIP_TRAILING_WHITESPACE)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "${news}: the date of ${version}, ${date}, is no day: ${error}")
            endif()
            string(APPEND text "zarnavia (${version}) unstable; urgency=medium\n\n")
            set(entry "\n -- ${maintainer}  ${stamp}\n\n")
        elseif(line MATCHES "^- (.*)$")
            string(APPEND text "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  (.*)$")
            string(APPEND text "    ${CMAKE_MATCH_1}\n")
        elseif(NOT line STREQUAL "")
            message(FATAL_ERROR "${news}: a line that is no heading, item or continuation: ${line}")
        endif()
    endforeach()
    if(NOT newest STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${news}: the newest entry is for ${newest}, the project is ${PROJECT_VERSION}")
    endif()
    string(APPEND text "${entry}")
    string(REGEX REPLACE "\n\n$" "\n" text "${text}")
    string(REPLACE "${unit_separator}" ";" text "${text}")
    # Written only when it changes, so that the compressed copy is not made again at every configure.
    file(WRITE ${out}.new "${text}")
    configure_file(${out}.new ${out} COPYONLY)
    file(REMOVE ${out}.new)
endfunction()
