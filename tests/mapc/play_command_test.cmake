# Tiled's "Play this map in Velmora" as Tiled runs it: the command of the
# project file, its variables replaced and its arguments split the way Tiled
# does, run on one of the world's maps with the headless runner standing in
# for the window. Its run must be the run of `velmora-headless --map`. Then
# the command on a scratch copy of the world, broken on purpose: Tiled shows
# each line on standard error as an error, so only faults and warnings go
# there, and a map no exit leads into yet can be tried.
#   cmake -DROOT=... -DBUILD=... -DHEADLESS=... -DMAPC=... -DITEMS=... -DINTROC=... -DWORK=...
#         -P play_command_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/scratch_world.cmake)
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

# The scratch world, built once as the build does; each row then runs the
# play command on it and puts its sources back.
set(world "${WORK}/world")
velmora_scratch_world("${ROOT}" "${world}" "${MAPC}" "${ITEMS}" "${INTROC}")
set(maps "${world}/repo/data/maps")
set(data "${world}/build/data")
velmora_scratch_build("${world}" status out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scratch world does not build:\n${out}")
endif()

# what | map played | source broken | pattern | replacement | status |
# what every line on standard error matches (none: it stays empty) | what
# one of them says | what standard output says
set(plays
    "a map that plays|shops.tmx||||124|||Built target velmora_stage_maps"
    "a map the compiler refuses|shops.tmx|shops.tmx|name=\"palette\" type=\"int\" value=\"[0-9]\"|name=\"palette\" type=\"int\" value=\"4\"|1|^data/maps/shops\\.tmx: [^\n]*palette[^\n]*$|palette|Compiling data/maps/shops.tmx"
    "a map the build files refuse|shops.tmx|shops.tmx|<property name=\"output\" value=\"[^\"]*\"/>||1|^data/maps/shops\\.tmx: [^\n]*output[^\n]*$|output|CMake Error"
    "a world the check refuses|shops.tmx|village.tmx|name=\"x\" type=\"int\" value=\"[0-9]+\"|name=\"x\" type=\"int\" value=\"0\"|1|^data/maps/[a-z]+\\.tmx: |data/maps/village\\.tmx: [^\n]*exit to|Built target velmora_stage_maps"
    "a map no exit leads into yet|mycave.tmx||||124|warning: |maps.006 is not reached from the start|Built target velmora_stage_maps")
set(failed "")
foreach(row IN LISTS plays)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 played)
  list(GET row 2 source)
  list(GET row 3 pattern)
  list(GET row 4 replacement)
  list(GET row 5 expected)
  list(GET row 6 every_line)
  list(GET row 7 one_line)
  list(GET row 8 output)
  velmora_data_folder_contents("${data}" before)
  if(played STREQUAL "mycave.tmx")
    velmora_write_unlinked_cave("${world}/repo")
  endif()
  if(NOT source STREQUAL "")
    file(COPY_FILE "${maps}/${source}" "${WORK}/${source}")
    velmora_edit_source("${maps}/${source}" "${pattern}" "${replacement}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env VELMORA_PROGRAM=${HEADLESS} VELMORA_BUILD=${world}/build
            sh ${world}/repo/tools/tiled/play_map.sh ${maps}/${played} --max-refreshes 80
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  velmora_data_folder_contents("${data}" after)
  # The headless runner's own last word, where the window would have played on.
  string(REGEX REPLACE "(^|\n)headless: stopped after 80 refreshes\n$" "\\1" errors "${errors}")
  # One list item a line (a message's own ';' would split it).
  string(REPLACE ";" "," lines "${errors}")
  string(REGEX MATCHALL "[^\n]+" lines "${lines}")
  set(wrong "")
  if(NOT status EQUAL expected)
    string(APPEND wrong " it ended with ${status}, not ${expected};")
  endif()
  if(every_line STREQUAL "" AND NOT errors STREQUAL "")
    string(APPEND wrong " standard error is not empty;")
  endif()
  if(NOT every_line STREQUAL "")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "${every_line}")
        string(APPEND wrong " the line '${line}' on standard error is not one it should hold;")
      endif()
    endforeach()
    if(NOT errors MATCHES "${one_line}")
      string(APPEND wrong " standard error does not say '${one_line}';")
    endif()
  endif()
  if(NOT out MATCHES "${output}")
    string(APPEND wrong " standard output does not say '${output}';")
  endif()
  if(NOT status EQUAL 124 AND NOT after STREQUAL before)
    string(APPEND wrong " the refused play changed the data folder;")
  endif()
  if(played STREQUAL "mycave.tmx")
    if(NOT after MATCHES "maps.006 ")
      string(APPEND wrong " maps.006 is not in the data folder;")
    endif()
    # The build itself still refuses a world with a map nothing leads into.
    velmora_scratch_build("${world}" built built_out)
    if(built EQUAL 0)
      string(APPEND wrong " the build took the unlinked map;")
    endif()
    file(REMOVE "${maps}/mycave.tmx")
  endif()
  if(NOT source STREQUAL "")
    file(COPY_FILE "${WORK}/${source}" "${maps}/${source}")
  endif()
  if(NOT wrong STREQUAL "")
    list(APPEND failed "${what}:${wrong}\n--- standard error:\n${errors}--- standard output:\n${out}")
  endif()
endforeach()

file(REMOVE_RECURSE "${world}")
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
