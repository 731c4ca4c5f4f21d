# The game for the web browser: the same layers, compiled to WebAssembly with Debian's
# emscripten against the libraries scripts/web/libs.sh builds (KESTRUNE_WEB_LIBS), and the baked
# asset set of a desktop build (KESTRUNE_WEB_ASSETS). scripts/web.sh sets both and assembles the
# static folder. The desktop-only back ends (libcurl, the desktop's D-Bus notifications) give way
# to the browser's (platform/*/web/).

set(KESTRUNE_WEB_LIBS "" CACHE PATH "Prefix of the libraries built for WebAssembly")
set(KESTRUNE_WEB_ASSETS "" CACHE PATH "The baked asset set of a desktop build")
if(NOT EXISTS ${KESTRUNE_WEB_LIBS}/lib/libSDL2.a)
    message(FATAL_ERROR "KESTRUNE_WEB_LIBS (${KESTRUNE_WEB_LIBS}) holds no libraries: run scripts/web.sh")
endif()
if(NOT EXISTS ${KESTRUNE_WEB_ASSETS}/manifest.json)
    message(FATAL_ERROR "KESTRUNE_WEB_ASSETS (${KESTRUNE_WEB_ASSETS}) holds no baked set: run scripts/web.sh")
endif()

set(_web ${KESTRUNE_WEB_LIBS})
# Header-only libraries come from the Debian packages, each folder alone (not all of /usr/include).
set(_header_dir ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${_header_dir})
foreach(folder nlohmann CLI tl)
    if(NOT EXISTS ${_header_dir}/${folder})
        file(CREATE_LINK /usr/include/${folder} ${_header_dir}/${folder} SYMBOLIC)
    endif()
endforeach()

function(kestrune_web_library name)
    cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(_files)
    foreach(lib ${ARG_LIBS})
        list(APPEND _files ${_web}/lib/${lib})
    endforeach()
    # Not SYSTEM: these must come before the compiler's own old SDL headers.
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${_files}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                             IMPORTED_NO_SYSTEM ON)
endfunction()

kestrune_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES ${_web}/include/SDL2)
kestrune_web_library(PkgConfig::SDL2_IMAGE LIBS libSDL2_image.a libwebp.a INCLUDES ${_web}/include/SDL2)
kestrune_web_library(PkgConfig::FREETYPE LIBS libfreetype.a)
kestrune_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libfreetype.a INCLUDES ${_web}/include/SDL2)
kestrune_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES ${_web}/include/SDL2)
kestrune_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${_web}/include)
kestrune_web_library(PkgConfig::SODIUM LIBS libsodium.a INCLUDES ${_web}/include)
kestrune_web_library(nlohmann_json::nlohmann_json INCLUDES ${_header_dir})
kestrune_web_library(CLI11::CLI11 INCLUDES ${_header_dir})
kestrune_web_library(tl::expected INCLUDES ${_header_dir})
# libcurl for its address parser: the same rules for web addresses as on the desktop.
kestrune_web_library(CURL::libcurl LIBS libcurl.a INCLUDES ${_web}/include)
# No threads in the page (no special server headers), no D-Bus.
kestrune_web_library(Threads::Threads)
kestrune_web_library(PkgConfig::GIO)

# Compiled and linked for size: the module is most of what a phone downloads before the first
# frame. -Os, not -Oz: a frame's script time stays that of -O3, for 1 % more bytes than -Oz.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# The few gaps of this compiler's C++ library, bridged (cmake/web/compat); C++ exceptions on.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/compat)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

foreach(layer engine platform play screens services session)
    add_subdirectory(${layer})
endforeach()
set_target_properties(kestrune PROPERTIES EXCLUDE_FROM_ALL ON OUTPUT_NAME kestrune-desktop)  # not for the page

# The browser's back ends in place of the desktop-only ones.
function(kestrune_web_swap target remove)
    cmake_parse_arguments(ARG "" "" "ADD" ${ARGN})
    get_target_property(_sources ${target} SOURCES)
    list(REMOVE_ITEM _sources ${remove})
    set_property(TARGET ${target} PROPERTY SOURCES ${_sources} ${ARG_ADD})
endfunction()
kestrune_web_swap(kestrune_platform_http curl_http_client.cpp ADD ${PROJECT_SOURCE_DIR}/platform/http/web/fetch_http_client.cpp)
kestrune_web_swap(kestrune_platform_notifications freedesktop_notifier.cpp)
kestrune_web_swap(kestrune_platform_notifications gio_library.cpp)
target_sources(kestrune_platform_browser PRIVATE
    ${PROJECT_SOURCE_DIR}/platform/browser/web/new_tab_opener.cpp)
target_sources(kestrune_platform_app PRIVATE ${PROJECT_SOURCE_DIR}/platform/app/web/browser_loop.cpp
                                             ${PROJECT_SOURCE_DIR}/platform/app/web/page_script.cpp)

add_executable(kestrune_web ${PROJECT_SOURCE_DIR}/session/web_main.cpp)
target_link_libraries(kestrune_web PRIVATE kestrune_options kestrune_platform kestrune_play
                                           kestrune_game CLI11::CLI11)
set_target_properties(kestrune_web PROPERTIES OUTPUT_NAME kestrune SUFFIX .js)
target_link_options(kestrune_web PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web -lidbfs.js -sMODULARIZE=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','UTF8ToString','stringToUTF8','lengthBytesUTF8','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/app/web/page_library.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/http/web/fetch_library.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/browser/web/tab_library.js"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/storage/web/browser_storage.js"
    "SHELL:--preload-file ${KESTRUNE_WEB_ASSETS}@/assets")
set_property(TARGET kestrune_web APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/storage/web/browser_storage.js
    ${PROJECT_SOURCE_DIR}/platform/app/web/page_library.js
    ${PROJECT_SOURCE_DIR}/platform/http/web/fetch_library.js
    ${PROJECT_SOURCE_DIR}/platform/browser/web/tab_library.js
    ${KESTRUNE_WEB_ASSETS}/manifest.json)  # the set is packed at the link
