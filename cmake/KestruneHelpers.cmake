# Shared compile settings and the small functions every layer uses.

add_library(kestrune_options INTERFACE)
target_include_directories(kestrune_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(kestrune_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough $<$<BOOL:${KESTRUNE_WERROR}>:-Werror>
    # GCC 12 at -O3 reports "literal" + std::string&& as an overlapping copy (a known false
    # positive of that release); the warning is sound again from GCC 13.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
# The game's application id: its store package, desktop entry, metainfo and window class.
set(KESTRUNE_APP_ID com.brindlecap.kestrune)
target_compile_definitions(kestrune_options INTERFACE
    KESTRUNE_VERSION="${PROJECT_VERSION}" KESTRUNE_APP_ID="${KESTRUNE_APP_ID}")
if(KESTRUNE_SANITIZE)
    target_compile_options(kestrune_options INTERFACE
        -fsanitize=${KESTRUNE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(kestrune_options INTERFACE -fsanitize=${KESTRUNE_SANITIZE})
endif()
if(KESTRUNE_FUZZ)
    # No recovery: an undefined-behaviour report stops the fuzzer like a crash, so the run fails.
    target_compile_options(kestrune_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=all)
    target_link_options(kestrune_options INTERFACE -fsanitize=address,undefined)
endif()

# kestrune_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest program; each of its tests becomes a CTest test. Tests run headless: the shared
# main picks SDL's dummy video and audio drivers; assets come from the build tree.
function(kestrune_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kestrune_options kestrune_test_main ${ARG_LIBS})
    # One variable only: the test discovery splits a list into separate properties.
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "KESTRUNE_ASSETS_DIR=${KESTRUNE_ASSETS_DIR}")
endfunction()

# kestrune_add_review_shots(PROGRAM): the test program's tests named *Shots take the review
# screenshots of whole screens when kestrune_review_screens runs them (tests/CMakeLists.txt).
function(kestrune_add_review_shots program)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_REVIEW_SHOT_PROGRAMS ${program})
endfunction()

# kestrune_add_bench(NAME SOURCES a.cpp LIBS lib1)
# Every benchmark program counts its heap allocations (bench/allocation_counter.hpp).
function(kestrune_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/allocation_counter.cpp)
    target_link_libraries(${name} PRIVATE kestrune_options ${ARG_LIBS} benchmark::benchmark)
    add_dependencies(benchmarks ${name})
endfunction()

# kestrune_add_fuzzer(NAME SOURCES a.cpp LIBS lib1): built only with KESTRUNE_FUZZ.
function(kestrune_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT KESTRUNE_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kestrune_options ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
endfunction()

include(GoogleTest)
# The shared test main, compiled once for every test program (when the tests are built).
if(TARGET GTest::gmock AND NOT TARGET kestrune_test_main)
    add_library(kestrune_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
    target_link_libraries(kestrune_test_main PUBLIC kestrune_options GTest::gmock GTest::gtest)
endif()
add_custom_target(benchmarks)
add_custom_target(fuzzers)

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order: tests/,
# bench/, tools/ and fuzz/ keep one subfolder per layer.
function(kestrune_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
