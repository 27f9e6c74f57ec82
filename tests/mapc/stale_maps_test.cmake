# The data folder after a map source was removed and another renamed its
# output: the stale map files go, everything else stays.
#   cmake -DWORK=<empty folder> -DSCRIPT=<tools/mapc/stale_maps.cmake> -P stale_maps_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SCRIPT})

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

file(REMOVE_RECURSE "${WORK}")
if(failed)
  list(JOIN failed "; " text)
  message(FATAL_ERROR "${text}")
endif()
