# The build's check of which folder may include which. Included, it defines framolux_check_includes; run
# with -P, it checks one set of folders.
#
# framolux_check_includes(TARGET SOURCES dir... [ALLOWED dir...] [HIDDEN dir...] [FORBIDDEN regex] REASON text)
# makes TARGET, which fails the build when a source under the SOURCES folders (recursively) includes
#   - in quotes, a header found in none of the ALLOWED folders nor beside the source itself (no ALLOWED:
#     any quoted header);
#   - a header named like one in the HIDDEN folders;
#   - a header whose name matches FORBIDDEN.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(FRAMOLUX_CHECK_INCLUDES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
  function(framolux_check_includes target)
    cmake_parse_arguments(ARG "" "FORBIDDEN;REASON" "SOURCES;ALLOWED;HIDDEN" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_SOURCES)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
    string(REPLACE ";" "|" sources_arg "${ARG_SOURCES}")
    string(REPLACE ";" "|" allowed_arg "${ARG_ALLOWED}")
    string(REPLACE ";" "|" hidden_arg "${ARG_HIDDEN}")
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} "-DSOURCES=${sources_arg}" "-DALLOWED=${allowed_arg}" "-DHIDDEN=${hidden_arg}"
              "-DFORBIDDEN=${ARG_FORBIDDEN}" "-DREASON=${ARG_REASON}" -DSTAMP=${stamp}
              -P ${FRAMOLUX_CHECK_INCLUDES_SCRIPT}
      DEPENDS ${sources} ${FRAMOLUX_CHECK_INCLUDES_SCRIPT}
      COMMENT "Checking the includes of ${target}"
      VERBATIM)
    add_custom_target(${target} DEPENDS ${stamp})
  endfunction()
  return()
endif()

cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" SOURCES "${SOURCES}")
string(REPLACE "|" ";" ALLOWED "${ALLOWED}")
string(REPLACE "|" ";" HIDDEN "${HIDDEN}")
set(files)
foreach(dir IN LISTS SOURCES)
  file(GLOB_RECURSE found ${dir}/*.h ${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
set(hidden_headers)
foreach(dir IN LISTS HIDDEN)
  file(GLOB names RELATIVE ${dir} ${dir}/*.h)
  list(APPEND hidden_headers ${names})
endforeach()

set(faults)
foreach(source IN LISTS files)
  get_filename_component(own_dir ${source} DIRECTORY)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    get_filename_component(name ${header} NAME)
    if(FORBIDDEN AND header MATCHES "${FORBIDDEN}")
      list(APPEND faults "${source}: ${header} ${REASON}")
    elseif(name IN_LIST hidden_headers)
      list(APPEND faults "${source}: ${header} ${REASON}")
    elseif(quoted STREQUAL "\"" AND ALLOWED AND NOT EXISTS ${own_dir}/${header})
      set(found FALSE)
      foreach(dir IN LISTS ALLOWED)
        if(EXISTS ${dir}/${header})
          set(found TRUE)
        endif()
      endforeach()
      if(NOT found)
        list(APPEND faults "${source}: ${header} ${REASON}")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers' seams:\n  ${text}")
endif()
file(TOUCH ${STAMP})
