# Writes the manual page of one program from its own --help, so the page never drifts from the
# flags. Run as a script:
#   cmake -DPROGRAM=<program file> -DSUMMARY=<one line> -DVERSION=<x.y.z> -DHELP2MAN=<help2man>
#         [-DEXTRA=<extra sections file>] [-DSEE_ALSO=<name;name>] -DOUT=<page.1.gz> -P this
# A program with subcommands gets a COMMANDS section made from each subcommand's --help.
cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM SUMMARY VERSION HELP2MAN OUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "KestruneManPage: ${required} is not set")
    endif()
endforeach()

get_filename_component(_dir ${PROGRAM} DIRECTORY)
get_filename_component(_name ${PROGRAM} NAME)
get_filename_component(_out_dir ${OUT} DIRECTORY)
set(_page ${_out_dir}/${_name}.1)
set(_include ${_out_dir}/${_name}.h2m)
# The program runs by its bare name, so its help says "Usage: kestrune ..." and not the build path.
set(_env ${CMAKE_COMMAND} -E env "PATH=${_dir}:$ENV{PATH}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
# help2man reads the help through a stand-in of the same name that leaves out the help's title
# line (the page has its own NAME), which would otherwise stand alone before OPTIONS.
set(_wrapper_dir ${_out_dir}/${_name}.help)
file(MAKE_DIRECTORY ${_wrapper_dir})
file(WRITE ${_wrapper_dir}/${_name}
     "#!/bin/sh\n\"${PROGRAM}\" \"$@\" | sed -n '/^Usage:/,$p'\n")
file(CHMOD ${_wrapper_dir}/${_name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(_page_env ${CMAKE_COMMAND} -E env "PATH=${_wrapper_dir}:${_dir}:$ENV{PATH}"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)

# roff treats a leading dot or quote as a request and a backslash as an escape.
function(_roff_text text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${_env} ${_name} --help OUTPUT_VARIABLE _help RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${_name} --help failed (${_status})")
endif()

set(_extra "")
# The subcommands are the two-space indented names under "Subcommands:".
string(FIND "${_help}" "\nSubcommands:\n" _at)
if(_at GREATER_EQUAL 0)
    string(SUBSTRING "${_help}" ${_at} -1 _list)
    string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" _names "${_list}")
    string(APPEND _extra "[COMMANDS]\n")
    foreach(_entry ${_names})
        string(STRIP "${_entry}" _sub)
        execute_process(COMMAND ${_env} ${_name} ${_sub} --help
            OUTPUT_VARIABLE _sub_help RESULT_VARIABLE _status)
        if(NOT _status EQUAL 0)
            message(FATAL_ERROR "${_name} ${_sub} --help failed (${_status})")
        endif()
        string(STRIP "${_sub_help}" _sub_help)
        _roff_text("${_sub_help}" _sub_help)
        string(APPEND _extra ".SS ${_sub}\n.nf\n${_sub_help}\n.fi\n")
    endforeach()
endif()
if(DEFINED EXTRA)
    file(READ ${EXTRA} _more)
    string(APPEND _extra "${_more}")
endif()
if(SEE_ALSO)
    list(TRANSFORM SEE_ALSO APPEND "\\fR(1)")
    list(TRANSFORM SEE_ALSO PREPEND "\\fB")
    list(JOIN SEE_ALSO ", " _see)
    string(APPEND _extra "[SEE ALSO]\n${_see}\n")
endif()
file(WRITE ${_include} "${_extra}")

execute_process(
    COMMAND ${_page_env} ${HELP2MAN} --no-info --no-discard-stderr --version-string=${VERSION}
        --name=${SUMMARY} --include=${_include} --output=${_page} ${_name}
    RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "help2man failed for ${_name} (${_status})")
endif()

# Debian keeps manual pages compressed; -n leaves the name and time out, so the bytes repeat.
execute_process(COMMAND gzip -9nf ${_page} RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "gzip failed for ${_page} (${_status})")
endif()
if(NOT "${_page}.gz" STREQUAL "${OUT}")
    file(RENAME ${_page}.gz ${OUT})
endif()
