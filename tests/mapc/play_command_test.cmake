# Tiled's "Play this map in Velmora" as Tiled runs it: the command of the
# project file, its variables replaced and its arguments split the way Tiled
# does, run on one of the world's maps with the headless runner standing in
# for the window. Its run must be the run of `velmora-headless --map`.
#   cmake -DROOT=... -DBUILD=... -DHEADLESS=... -DMAPC=... -DWORK=... -P play_command_test.cmake
set(project_file ${ROOT}/data/velmora.tiled-project)
get_filename_component(project_path ${project_file} DIRECTORY)
file(READ ${project_file} project)
string(JSON count LENGTH "${project}" commands)
set(found FALSE)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${project}" commands ${i} name)
    if(name STREQUAL "Play this map in Velmora")
      string(JSON executable GET "${project}" commands ${i} command)
      string(JSON arguments GET "${project}" commands ${i} arguments)
      string(JSON directory GET "${project}" commands ${i} workingDirectory)
      set(found TRUE)
    endif()
  endforeach()
endif()
if(NOT found)
  message(FATAL_ERROR "${project_file}: no command 'Play this map in Velmora'")
endif()

set(map ${ROOT}/data/maps/shops.tmx)
# Tiled quotes each value it puts in the arguments, but not in the folder.
string(REPLACE "%projectpath" "${project_path}" directory "${directory}")
string(REPLACE "%mapfile" "\"${map}\"" arguments "${arguments}")
string(REPLACE "%projectpath" "\"${project_path}\"" arguments "${arguments}")
separate_arguments(arguments UNIX_COMMAND "${arguments}")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VELMORA_PROGRAM=${HEADLESS} VELMORA_BUILD=${BUILD}
          ${executable} ${arguments} --max-refreshes 80 --trace ${WORK}/played.csv
  WORKING_DIRECTORY ${directory}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 124)
  message(FATAL_ERROR "the play command ended with ${status}, not 124 (stopped by --max-refreshes):\n${errors}")
endif()

execute_process(COMMAND ${MAPC} --start-of --items ${ROOT}/data/items.csv ${map}
                OUTPUT_VARIABLE start OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR start STREQUAL "")
  message(FATAL_ERROR "velmora-mapc --start-of ${map} ended with ${status}")
endif()
separate_arguments(start UNIX_COMMAND "${start}")
list(GET start 0 output)
execute_process(COMMAND ${HEADLESS} --data ${BUILD}/data --map ${output} --max-refreshes 80
                        --trace ${WORK}/direct.csv
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
file(READ ${WORK}/played.csv played)
file(READ ${WORK}/direct.csv direct)
if(NOT status EQUAL 124 OR NOT played STREQUAL direct)
  message(FATAL_ERROR "the play command's run is not the run of --map ${output} (status ${status})")
endif()

# A map that is not one of the world's is refused before anything is built.
file(WRITE ${WORK}/stray.tmx "<map/>")
execute_process(COMMAND ${CMAKE_COMMAND} -E env VELMORA_PROGRAM=${HEADLESS} VELMORA_BUILD=${BUILD}
                        sh ${ROOT}/tools/tiled/play_map.sh ${WORK}/stray.tmx
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "is not one of the world's maps")
  message(FATAL_ERROR "a stray map gave status ${status}: ${errors}")
endif()
