# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# What Windows' Explorer and loader read from a program's file: German version
# information, a manifest and, for a program with a window, its icon.
#   zettlon_windows_resources(TARGET DESCRIPTION "text" [ICON file.ico])
# Each program of the build calls it with its own description.
set(ZETTLON_WINDOWS_DATA ${CMAKE_CURRENT_LIST_DIR}/windows)
if(WIN32)
    enable_language(RC)
endif()

function(zettlon_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;ICON" "")
    if(NOT WIN32)
        return()
    endif()
    if(NOT arg_DESCRIPTION)
        message(FATAL_ERROR "zettlon_windows_resources(${target}): no DESCRIPTION")
    endif()
    set(ZETTLON_FILE_DESCRIPTION ${arg_DESCRIPTION})
    set(ZETTLON_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}.exe.manifest)
    set(depends ${ZETTLON_MANIFEST_FILE})
    if(arg_ICON)
        # Qt's windows platform gives its window class the icon of this name.
        set(ZETTLON_ICON_LINE "IDI_ICON1 ICON \"${arg_ICON}\"")
        # The DPI awareness Qt 6 sets itself at start (per monitor, version 2),
        # declared so that Windows applies it from the first moment; older
        # Windows versions read the per-monitor value of dpiAware.
        string(JOIN "\n" ZETTLON_WINDOW_SETTINGS
            "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">"
            "    <windowsSettings>"
            "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"
            "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>"
            "    </windowsSettings>"
            "  </application>")
        list(APPEND depends ${arg_ICON})
    else()
        set(ZETTLON_ICON_LINE "// A console program: no window to show an icon.")
        set(ZETTLON_WINDOW_SETTINGS "  <!-- A console program: no window settings. -->")
    endif()
    configure_file(${ZETTLON_WINDOWS_DATA}/zettlon.exe.manifest.in ${ZETTLON_MANIFEST_FILE} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${ZETTLON_WINDOWS_DATA}/zettlon.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
    target_sources(${target} PRIVATE ${rc})
endfunction()
