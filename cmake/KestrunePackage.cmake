# The Debian package of the game, made by CPack from the install rules (cmake/KestruneInstall.cmake):
#   cpack -G DEB --config <build>/CPackConfig.cmake      (scripts/package.sh does it all)
# Its dependencies are the Debian packages of the shared libraries the programs link (found by
# dpkg-shlibdeps: SDL2 and its image, font and mixer libraries, libsodium, SQLite, ...), libcurl
# (loaded at its first use, so named below) and the font packages whose files the installed set
# links to.
set(KESTRUNE_PACKAGE_MAINTAINER "Brindlecap <kestrune@example.org>" CACHE STRING
    "The Debian package's maintainer: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brindlecap)
set(CPACK_PACKAGE_CONTACT ${KESTRUNE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classic three-reel slots, played for play-money credits")
# The long description: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Fourteen machines in a paged lobby, a bet ladder, paytables with wilds,
sevens, bars and cherries, a bonus wheel and a machine that spins four reel
sets at once; hourly and daily bonuses and VIP ranks. Credits are play money
only: they are never paid out.
.
The package also holds kestrune-sim, the slot designers' simulator, and
kestrune-state, which shows a player's stored state.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KESTRUNE_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
if(KESTRUNE_INSTALL_FONT_LINKS)
    list(JOIN KESTRUNE_FONT_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
# The game loads libcurl at its first web request (platform/http/curl_library.cpp), so
# dpkg-shlibdeps does not see it: named here.
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libcurl4")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS libcurl4)
endif()
# The same for the mixer (platform/audio/mixer_library.cpp) and the desktop's D-Bus library
# (platform/notifications/gio_library.cpp), loaded as the game starts and at its first
# notification.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-mixer-2.0-0, libglib2.0-0")
# And the picture library (platform/resources/image_library.cpp), loaded at the first picture
# the game reads or writes that is not one of its own.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-image-2.0-0")

include(CPack)
