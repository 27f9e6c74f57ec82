# A scratch copy of the world's sources and of the data build, for the tests
# that break maps on purpose: data/, the play command and the stale map rule
# copied under WORK/repo, built in WORK/build by a small project that takes the
# data folders' build files as they are and the compilers already built.
#   velmora_scratch_world(ROOT WORK MAPC ITEMS INTROC)
# leaves the configured build in WORK/build, its data folder WORK/build/data.

function(velmora_scratch_world root work mapc items introc)
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/repo/tools/mapc" "${work}/repo/tools/tiled" "${work}/build/tools/mapc")
  file(COPY "${root}/data" DESTINATION "${work}/repo")
  file(REMOVE "${work}/repo/data/velmora.tiled-session")
  file(COPY "${root}/tools/mapc/stale_maps.cmake" DESTINATION "${work}/repo/tools/mapc")
  file(COPY "${root}/tools/tiled/play_map.sh" DESTINATION "${work}/repo/tools/tiled")
  # Where the play command looks for the map compiler in a build.
  file(CREATE_LINK "${mapc}" "${work}/build/tools/mapc/velmora-mapc" SYMBOLIC)
  file(
    WRITE "${work}/repo/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)
project(velmora_scratch_world NONE)
foreach(tool velmora-mapc velmora-items velmora-introc)
  add_executable(\${tool} IMPORTED)
endforeach()
set_target_properties(velmora-mapc PROPERTIES IMPORTED_LOCATION \"${work}/build/tools/mapc/velmora-mapc\")
set_target_properties(velmora-items PROPERTIES IMPORTED_LOCATION \"${items}\")
set_target_properties(velmora-introc PROPERTIES IMPORTED_LOCATION \"${introc}\")
add_subdirectory(data \${CMAKE_BINARY_DIR}/data-build)
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${work}/repo" -B "${work}/build" RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the scratch world does not configure:\n${out}")
  endif()
endfunction()

# Builds the scratch world's data folder as the build does (ALL); its status
# and everything it printed.
function(velmora_scratch_build work status_var out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${work}/build" RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${status_var} ${status} PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Every file of the data folder with its content's hash, one "name hash" a line.
function(velmora_data_folder_contents folder out_var)
  file(GLOB names RELATIVE "${folder}" "${folder}/*")
  list(SORT names)
  set(text "")
  foreach(name IN LISTS names)
    file(SHA256 "${folder}/${name}" hash)
    string(APPEND text "${name} ${hash}\n")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Replaces every match of a regular expression in a scratch source, failing
# when there is none (the fixture fell behind the world's sources).
function(velmora_edit_source file pattern replacement)
  file(READ "${file}" text)
  string(REGEX MATCH "${pattern}" found "${text}")
  if(found STREQUAL "")
    message(FATAL_ERROR "${file} no longer holds '${pattern}'")
  endif()
  string(REGEX REPLACE "${pattern}" "${replacement}" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()

# A map no exit leads into yet: the cave copied as data/maps/mycave.tmx
# (maps.006), with a start on the cave's floor where the quarry leads in.
function(velmora_write_unlinked_cave repo)
  set(file "${repo}/data/maps/mycave.tmx")
  file(COPY_FILE "${repo}/data/maps/cave.tmx" "${file}")
  velmora_edit_source("${file}" "name=\"output\" value=\"[^\"]*\"" "name=\"output\" value=\"maps.006\"")
  velmora_edit_source("${file}" " </objectgroup>"
                      "  <object id=\"900\" name=\"try\" type=\"start\" x=\"344\" y=\"616\">\n   <point/>\n  </object>\n </objectgroup>")
endfunction()
