# The time a package of this source tree is stamped with, in seconds since 1970 (UTC): the time
# of the last commit where the tree is a git checkout, else the date of the changelog's newest
# entry. CPack includes this file before it packs (CPACK_PROJECT_CONFIG_FILE) and sets
# SOURCE_DATE_EPOCH from it unless the environment sets it already. Run as a script,
#   cmake -DTG_SOURCE_DIR=DIR -P source_date_epoch.cmake
# it prints the time for the tree DIR.
if(DEFINED TG_SOURCE_DIR)
    set(tg_source_dir "${TG_SOURCE_DIR}")
else()
    set(tg_source_dir "${CPACK_TG_SOURCE_DIR}")
endif()

function(tg_source_date_epoch source_dir result)
    set(epoch "")
    # A worktree's .git is a file, a clone's a folder.
    if(EXISTS "${source_dir}/.git")
        execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct
            RESULT_VARIABLE status OUTPUT_VARIABLE epoch ERROR_QUIET
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0)
            set(epoch "")
        endif()
    endif()
    if(epoch STREQUAL "")
        execute_process(
            COMMAND dpkg-parsechangelog -l "${source_dir}/packaging/changelog" -STimestamp
            RESULT_VARIABLE status OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "cannot read the date of ${source_dir}/packaging/changelog: "
                "dpkg-parsechangelog (Debian's dpkg-dev) ${status}")
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no time to stamp the package with: '${epoch}'")
    endif()
    set(${result} ${epoch} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    tg_source_date_epoch("${tg_source_dir}" epoch)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${epoch}")
elseif(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    tg_source_date_epoch("${tg_source_dir}" epoch)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
