# Installing the game like a Linux desktop game (`cmake --install <build> [--prefix DIR]`):
#   games/                             kestrune, kestrune-sim, kestrune-state
#   share/kestrune/                    the baked asset set: manifest, pictures, sounds, fonts and
#                                      the fonts' licences (Fonts/LICENSES)
#   share/applications/                the menu entry, named after the application id
#   share/icons/hicolor/NxN/apps/      the game's emblem at the desktop's icon sizes
#   share/metainfo/                    the software centre's page
#   share/man/man1/                    the three programs' manual pages, made from their --help
#   share/doc/kestrune/                the copyright file (the MIT licence and each font's own)
#                                      and the Debian changelog
# The game finds share/kestrune from its own program's folder, so games/ and share/ stay
# siblings whatever the prefix. Included from the top CMakeLists.txt once every target exists.
include(GNUInstallDirs)

set(KESTRUNE_WEBSITE "https://example.org/kestrune" CACHE STRING
    "The game's web page: the metainfo's home page; its screenshots are under screenshots/")
option(KESTRUNE_INSTALL_FONT_LINKS
    "Install the fonts as links to the Debian font files they were copied from (the Debian package depends on the font packages instead of carrying copies)"
    ON)
# The day this version was released, for the software centre's release list.
set(KESTRUNE_RELEASE_DATE 2026-12-23)

set(_kestrune_programs kestrune kestrune-sim kestrune-state)
set(_kestrune_share share/kestrune)
set(_kestrune_dist ${PROJECT_SOURCE_DIR}/dist)
set(_kestrune_out ${PROJECT_BINARY_DIR}/dist)

# Debian keeps games in /usr/games.
set(KESTRUNE_INSTALL_GAMEDIR games CACHE STRING "Where the programs go, under the prefix")
install(TARGETS ${_kestrune_programs} RUNTIME DESTINATION ${KESTRUNE_INSTALL_GAMEDIR})

# ---- the asset set ------------------------------------------------------------------------
# The bake folder is also CMake's build folder of assets/, so only the set's own parts are taken.
install(FILES ${KESTRUNE_ASSETS_DIR}/manifest.json DESTINATION ${_kestrune_share})
install(DIRECTORY ${KESTRUNE_ASSETS_DIR}/Images ${KESTRUNE_ASSETS_DIR}/Sounds
        DESTINATION ${_kestrune_share})
install(DIRECTORY ${KESTRUNE_ASSETS_DIR}/Fonts/LICENSES DESTINATION ${_kestrune_share}/Fonts)

# The baker's command line names each game font (--font Fonts/NAME=FILE) and each font package
# whose licence travels with the set (--licence PACKAGE=FILE).
get_property(_kestrune_bake_args GLOBAL PROPERTY KESTRUNE_BAKE_ARGS)
set(KESTRUNE_FONT_PACKAGES "")
set(_font_lines "")
set(_licence_texts "")
set(_next "")
foreach(_arg IN LISTS _kestrune_bake_args)
    if(_next STREQUAL "font")
        string(REPLACE "=" ";" _pair "${_arg}")
        list(GET _pair 0 _font)
        list(GET _pair 1 _file)
        get_filename_component(_ext ${_file} LAST_EXT)
        string(APPEND _font_lines "  ${_font}${_ext}: ${_file}\n")
        if(KESTRUNE_INSTALL_FONT_LINKS)
            # Relative, from where the link lies once installed (without DESTDIR), so the link
            # stays inside the same tree as the packaging rules ask.
            install(CODE "set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_kestrune_share}/${_font}${_ext}\")
get_filename_component(_link_dir \"\${_link}\" DIRECTORY)
get_filename_component(_installed_dir \"\${CMAKE_INSTALL_PREFIX}/${_kestrune_share}/${_font}${_ext}\" DIRECTORY)
file(RELATIVE_PATH _target \"\${_installed_dir}\" \"${_file}\")
file(MAKE_DIRECTORY \"\${_link_dir}\")
file(REMOVE \"\${_link}\")
message(STATUS \"Linking: \${_link} -> \${_target}\")
file(CREATE_LINK \"\${_target}\" \"\${_link}\" SYMBOLIC)")
        else()
            get_filename_component(_font_dir ${_font} DIRECTORY)
            install(FILES ${KESTRUNE_ASSETS_DIR}/${_font}${_ext}
                    DESTINATION ${_kestrune_share}/${_font_dir})
        endif()
    elseif(_next STREQUAL "licence")
        string(REGEX REPLACE "=.*" "" _package "${_arg}")
        string(REGEX REPLACE "^[^=]*=" "" _licence_file "${_arg}")
        list(APPEND KESTRUNE_FONT_PACKAGES ${_package})
        file(READ ${_licence_file} _licence_text)
        string(APPEND _licence_texts "\nThe fonts of ${_package} (${_licence_file})\n"
               "--------------------------------------------------------------------------\n\n"
               "${_licence_text}")
    endif()
    set(_next "")
    if(_arg STREQUAL "--font")
        set(_next font)
    elseif(_arg STREQUAL "--licence")
        set(_next licence)
    endif()
endforeach()

# ---- copyright and changelog ---------------------------------------------------------------
# The copyright file: the MIT licence of LICENSE and the licence of each font package the set
# takes a font from. The Debian changelog (written below, once the package's maintainer is
# known) is kept compressed, its bytes the same at every build.
set(KESTRUNE_FONT_LIST "The fonts, and the files they are:\n${_font_lines}${_licence_texts}\n")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KESTRUNE_MIT_LICENCE)
configure_file(${_kestrune_dist}/debian/copyright.in ${_kestrune_out}/copyright @ONLY)
install(FILES ${_kestrune_out}/copyright ${_kestrune_out}/changelog.Debian.gz
        DESTINATION share/doc/kestrune)
install(FILES ${_kestrune_dist}/debian/lintian-overrides DESTINATION share/lintian/overrides
        RENAME kestrune)

# ---- menu entry, icons, software centre ---------------------------------------------------
configure_file(${_kestrune_dist}/kestrune.desktop.in
               ${_kestrune_out}/${KESTRUNE_APP_ID}.desktop @ONLY)
configure_file(${_kestrune_dist}/kestrune.metainfo.xml.in
               ${_kestrune_out}/${KESTRUNE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_kestrune_out}/${KESTRUNE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_kestrune_out}/${KESTRUNE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The icon sizes are the emblem's lines of assets/resources.txt.
file(STRINGS ${PROJECT_SOURCE_DIR}/assets/resources.txt _emblem_lines REGEX "^Images/emblem/[0-9]+ ")
set(_emblem_sizes "")
foreach(_line IN LISTS _emblem_lines)
    string(REGEX REPLACE "^Images/emblem/([0-9]+) .*" "\\1" _size "${_line}")
    list(APPEND _emblem_sizes ${_size})
endforeach()
if(NOT _emblem_sizes)
    message(FATAL_ERROR "assets/resources.txt lists no Images/emblem/<size> lines for the icons")
endif()
foreach(_size IN LISTS _emblem_sizes)
    install(FILES ${KESTRUNE_ASSETS_DIR}/Images/emblem/${_size}.png
            DESTINATION share/icons/hicolor/${_size}x${_size}/apps
            RENAME ${KESTRUNE_APP_ID}.png)
endforeach()

# ---- manual pages -------------------------------------------------------------------------
find_program(KESTRUNE_HELP2MAN help2man)
if(NOT KESTRUNE_HELP2MAN)
    message(FATAL_ERROR "help2man not found: install the Debian package help2man (scripts/deps.sh does)")
endif()
set(_summary_kestrune "classic three-reel slots, played for credits that are play money")
set(_summary_kestrune-sim "the slot designers' simulator: evaluate windows, simulate spins, report each machine's return")
set(_summary_kestrune-state "show a player's stored state and write a credits record file")
set(_pages "")
foreach(_program IN LISTS _kestrune_programs)
    set(_page ${_kestrune_out}/man/${_program}.1.gz)
    set(_others ${_kestrune_programs})
    list(REMOVE_ITEM _others ${_program})
    # dist/man/<program>.h2m, when there is one, adds sections the help cannot give.
    set(_extra "")
    set(_extra_file "")
    if(EXISTS ${_kestrune_dist}/man/${_program}.h2m)
        set(_extra_file ${_kestrune_dist}/man/${_program}.h2m)
        set(_extra -DEXTRA=${_extra_file})
    endif()
    add_custom_command(
        OUTPUT ${_page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_kestrune_out}/man
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${_program}>
            "-DSUMMARY=${_summary_${_program}}" -DVERSION=${PROJECT_VERSION}
            -DHELP2MAN=${KESTRUNE_HELP2MAN} ${_extra} "-DSEE_ALSO=${_others}" -DOUT=${_page}
            -P ${PROJECT_SOURCE_DIR}/cmake/KestruneManPage.cmake
        DEPENDS ${_program} ${PROJECT_SOURCE_DIR}/cmake/KestruneManPage.cmake ${_extra_file}
        COMMENT "Writing the manual page of ${_program}"
        VERBATIM)
    list(APPEND _pages ${_page})
endforeach()
add_custom_target(kestrune_man_pages ALL DEPENDS ${_pages})
install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(KestrunePackage)

# The Debian changelog names the package's maintainer (cmake/KestrunePackage.cmake).
execute_process(COMMAND date -u -R -d "${KESTRUNE_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE KESTRUNE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${_kestrune_dist}/debian/changelog.in ${_kestrune_out}/changelog.Debian @ONLY)
add_custom_command(
    OUTPUT ${_kestrune_out}/changelog.Debian.gz
    COMMAND gzip -9nc ${_kestrune_out}/changelog.Debian > ${_kestrune_out}/changelog.Debian.gz
    DEPENDS ${_kestrune_out}/changelog.Debian
    COMMENT "Compressing the Debian changelog")
add_custom_target(kestrune_changelog ALL DEPENDS ${_kestrune_out}/changelog.Debian.gz)
