# The data folder after a map source was removed and another renamed its
# output: the stale map files go, everything else stays. And the data folder
# changes only as a whole: a world that fails to compile or to pass its check
# leaves every file as it was.
#   cmake -DWORK=<empty folder> -DROOT=<repository> -DMAPC=... -DITEMS=... -DINTROC=...
#         -P stale_maps_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${ROOT}/tools/mapc/stale_maps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/scratch_world.cmake)

set(data "${WORK}/data")
set(manifest "${WORK}/map-outputs.txt")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${data}/maps.dir")
foreach(name maps.001 maps.002 maps.003 cave.map items.dat intro.tdx notes.txt)
  file(WRITE "${data}/${name}" "${name}")
endforeach()
# The configure before: four maps, one of them named without the maps. prefix.
file(WRITE "${manifest}" "maps.001\nmaps.002\nmaps.003\ncave.map\n")

# Now maps.003's source is gone and the cave compiles to maps.004.
velmora_remove_stale_maps("${data}" "maps.001;maps.002;maps.004" "${manifest}")

set(failed "")
foreach(kept maps.001 maps.002 items.dat intro.tdx notes.txt maps.dir)
  if(NOT EXISTS "${data}/${kept}")
    list(APPEND failed "${kept} was removed")
  endif()
endforeach()
foreach(gone maps.003 cave.map)
  if(EXISTS "${data}/${gone}")
    list(APPEND failed "${gone} is still there")
  endif()
endforeach()
file(STRINGS "${manifest}" listed)
if(NOT listed STREQUAL "maps.001;maps.002;maps.004")
  list(APPEND failed "the manifest lists '${listed}'")
endif()

# A maps.* file no configure ever listed (left by hand, or by a build from
# before the manifest) goes too.
file(WRITE "${data}/maps.099" "x")
velmora_remove_stale_maps("${data}" "maps.001;maps.002;maps.004" "${manifest}")
if(EXISTS "${data}/maps.099")
  list(APPEND failed "maps.099 is still there")
endif()

# The data build in a scratch copy of the world.
set(world "${WORK}/world")
velmora_scratch_world("${ROOT}" "${world}" "${MAPC}" "${ITEMS}" "${INTROC}")
set(maps "${world}/repo/data/maps")
set(data "${world}/build/data")
velmora_scratch_build("${world}" status out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scratch world does not build:\n${out}")
endif()
velmora_data_folder_contents("${data}" passed)
if(NOT passed MATCHES "intro.tdx [^\n]*\nitems.dat [^\n]*\nmaps.001 ")
  list(APPEND failed "the data folder holds only:\n${passed}")
endif()

# Each break, with a change that compiles beside it where the break alone
# would change no map file: after the refused build every file is as it was.
#   what | source | pattern | replacement | a fault the build names
set(breaks
    "exits into a wall|village.tmx|name=\"x\" type=\"int\" value=\"[0-9]+\"|name=\"x\" type=\"int\" value=\"0\"|exit to"
    "a map the compiler refuses beside one it compiles|shops.tmx|name=\"palette\" type=\"int\" value=\"[0-9]\"|name=\"palette\" type=\"int\" value=\"4\"|palette"
    "a map no exit leads into||||mycave.tmx")
foreach(row IN LISTS breaks)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 source)
  list(GET row 2 pattern)
  list(GET row 3 replacement)
  list(GET row 4 fault)
  foreach(name village.tmx ${source})
    file(COPY_FILE "${maps}/${name}" "${WORK}/${name}")
  endforeach()
  velmora_edit_source("${maps}/village.tmx" "name=\"palette\" type=\"int\" value=\"1\""
                      "name=\"palette\" type=\"int\" value=\"2\"")
  if(source STREQUAL "")
    velmora_write_unlinked_cave("${world}/repo")
  else()
    velmora_edit_source("${maps}/${source}" "${pattern}" "${replacement}")
  endif()
  velmora_scratch_build("${world}" status out)
  velmora_data_folder_contents("${data}" after)
  if(status EQUAL 0 OR NOT out MATCHES "${fault}")
    list(APPEND failed "${what}: the build gave ${status}:\n${out}")
  elseif(NOT after STREQUAL passed)
    list(APPEND failed "${what}: the refused build changed the data folder:\n${after}")
  endif()
  file(REMOVE "${maps}/mycave.tmx")
  foreach(name village.tmx ${source})
    file(COPY_FILE "${WORK}/${name}" "${maps}/${name}")
  endforeach()
endforeach()

# Mended, the world builds to the same data folder; a map file no source
# makes leaves it then, and a build with nothing changed does nothing.
file(WRITE "${data}/maps.099" "x")
velmora_scratch_build("${world}" status out)
velmora_data_folder_contents("${data}" mended)
if(NOT status EQUAL 0 OR NOT mended STREQUAL passed)
  list(APPEND failed "the mended world gave ${status} and the data folder\n${mended}\n${out}")
endif()
velmora_scratch_build("${world}" status out)
if(NOT status EQUAL 0 OR out MATCHES "Compiling|Checking|Putting")
  list(APPEND failed "a build with nothing changed did something:\n${out}")
endif()

file(REMOVE_RECURSE "${WORK}")
if(failed)
  list(JOIN failed "; " text)
  message(FATAL_ERROR "${text}")
endif()
