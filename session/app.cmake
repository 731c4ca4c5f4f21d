# The game executable, kestrune.
add_executable(kestrune ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kestrune PRIVATE kestrune_options kestrune_platform)
# The showcase modes (--gallery, --reels THEME) live in the play layer.
if(TARGET kestrune_play)
    target_link_libraries(kestrune PRIVATE kestrune_play)
endif()
