# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's icon as pixel images at the sizes desktops ask for, drawn at
# build time from the SVG; compiled into the program, so that its window
# carries the icon wherever the program runs, installed or not, and on Windows
# also the icon, version information and manifest of zettlon.exe itself.
set(ZETTLON_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/org.zettlon.Zettlon.svg)
set(ZETTLON_ICON_SIZES 16 24 32 48 64 128 256)
# <size>x<size>/org.zettlon.Zettlon.png, as in the hicolor theme.
set(ZETTLON_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

# Gives TARGET the icon as the Qt resources :/icon/<size>.png and, on Windows,
# its file's icon, version information with the description and manifest
# (WindowsResources.cmake). Each window program of the build calls it:
#   zettlon_add_icon(TARGET DESCRIPTION "text")
function(zettlon_add_icon target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
    # Drawn once for every program that carries it.
    set(pngs)
    foreach(size ${ZETTLON_ICON_SIZES})
        list(APPEND pngs ${ZETTLON_ICON_DIR}/${size}x${size}/org.zettlon.Zettlon.png)
    endforeach()
    if(NOT TARGET icons)
        find_program(RSVG_CONVERT rsvg-convert REQUIRED)
        foreach(size ${ZETTLON_ICON_SIZES})
            set(png ${ZETTLON_ICON_DIR}/${size}x${size}/org.zettlon.Zettlon.png)
            add_custom_command(OUTPUT ${png}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${ZETTLON_ICON_DIR}/${size}x${size}
                COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZETTLON_ICON_SVG}
                DEPENDS ${ZETTLON_ICON_SVG}
                VERBATIM)
        endforeach()
        add_custom_target(icons ALL DEPENDS ${pngs})
    endif()
    foreach(size ${ZETTLON_ICON_SIZES})
        set_source_files_properties(${ZETTLON_ICON_DIR}/${size}x${size}/org.zettlon.Zettlon.png PROPERTIES
                                    QT_RESOURCE_ALIAS ${size}.png GENERATED TRUE)
    endforeach()
    qt_add_resources(${target} zettlon_icon PREFIX /icon FILES ${pngs})
    add_dependencies(${target} icons)

    if(WIN32)
        # One .ico with every size, the largest kept as PNG as Windows reads it.
        set(ico ${ZETTLON_ICON_DIR}/zettlon.ico)
        if(NOT TARGET windows_icon)
            find_program(ICOTOOL icotool REQUIRED)
            list(REMOVE_ITEM pngs ${ZETTLON_ICON_DIR}/256x256/org.zettlon.Zettlon.png)
            add_custom_command(OUTPUT ${ico}
                COMMAND ${ICOTOOL} -c -o ${ico} ${pngs} --raw=${ZETTLON_ICON_DIR}/256x256/org.zettlon.Zettlon.png
                DEPENDS ${pngs} ${ZETTLON_ICON_DIR}/256x256/org.zettlon.Zettlon.png
                VERBATIM)
            add_custom_target(windows_icon DEPENDS ${ico})
        endif()
        zettlon_windows_resources(${target} DESCRIPTION "${arg_DESCRIPTION}" ICON ${ico})
        add_dependencies(${target} windows_icon)
    endif()
endfunction()
