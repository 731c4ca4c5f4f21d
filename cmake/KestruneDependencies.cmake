# The outside libraries, found once; layers link the imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(tl-expected REQUIRED)  # the result of an operation that can fail
# The test packages (scripts/packages.txt, lines marked "tests") only when the tests are built.
if(KESTRUNE_TESTS)
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
endif()

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# The baker writes its pictures with filters that decode fast (tools/bake/fast_png).
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# The game inflates those pictures in one pass (platform/resources/whole_png).
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
find_package(ZLIB REQUIRED)  # the test that reads how the baked pictures are filtered
pkg_check_modules(KESTRUNE_CAIRO_FT REQUIRED IMPORTED_TARGET cairo-ft freetype2)
