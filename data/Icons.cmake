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
set(ZETTLON_WINDOWS_DATA ${CMAKE_CURRENT_LIST_DIR}/windows)
if(WIN32)
    enable_language(RC)
endif()

# Gives TARGET the icon as the Qt resources :/icon/<size>.png and, on Windows,
# the resource script with icon, version and manifest.
function(zettlon_add_icon target)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    set(pngs)
    foreach(size ${ZETTLON_ICON_SIZES})
        set(png ${ZETTLON_ICON_DIR}/${size}x${size}/org.zettlon.Zettlon.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${ZETTLON_ICON_DIR}/${size}x${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZETTLON_ICON_SVG}
            DEPENDS ${ZETTLON_ICON_SVG}
            VERBATIM)
        set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS ${size}.png)
        list(APPEND pngs ${png})
    endforeach()
    qt_add_resources(${target} zettlon_icon PREFIX /icon FILES ${pngs})
    add_custom_target(icons ALL DEPENDS ${pngs})

    if(WIN32)
        # One .ico with every size, the largest kept as PNG as Windows reads it.
        find_program(ICOTOOL icotool REQUIRED)
        list(REMOVE_ITEM pngs ${ZETTLON_ICON_DIR}/256x256/org.zettlon.Zettlon.png)
        set(ico ${ZETTLON_ICON_DIR}/zettlon.ico)
        add_custom_command(OUTPUT ${ico}
            COMMAND ${ICOTOOL} -c -o ${ico} ${pngs} --raw=${ZETTLON_ICON_DIR}/256x256/org.zettlon.Zettlon.png
            DEPENDS ${pngs} ${ZETTLON_ICON_DIR}/256x256/org.zettlon.Zettlon.png
            VERBATIM)
        add_custom_target(windows_icon DEPENDS ${ico})
        set(ZETTLON_ICON_FILE ${ico})
        set(ZETTLON_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}.exe.manifest)
        configure_file(${ZETTLON_WINDOWS_DATA}/zettlon.exe.manifest.in ${ZETTLON_MANIFEST_FILE} @ONLY)
        set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
        configure_file(${ZETTLON_WINDOWS_DATA}/zettlon.rc.in ${rc} @ONLY)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ico};${ZETTLON_MANIFEST_FILE}")
        target_sources(${target} PRIVATE ${rc})
        add_dependencies(${target} windows_icon)
    endif()
endfunction()
