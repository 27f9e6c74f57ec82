# The last step of the data build: the staged files replace the data folder's,
# and the maps no source makes any more leave it. Included by the script the
# configure writes (build/.../data-build/publish_data.cmake), which sets
#   staged    the staging folder the compilers wrote
#   data      the data folder the game runs in
#   files     the names of the files to put in place
#   maps      the names of the map files among them
#   manifest  where the map files put in place are listed for the next time
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../tools/mapc/stale_maps.cmake)

# Every staged file is checked before any is put in place: a missing one
# (removed by hand since its compiler ran) leaves the data folder as it was.
foreach(name IN LISTS files)
  if(NOT EXISTS "${staged}/${name}")
    message(FATAL_ERROR "${staged}/${name}: no such file; build the data again")
  endif()
endforeach()

foreach(name IN LISTS files)
  # Each file is renamed into place whole, never written where the game reads;
  # newer than its sources even where it did not change, so the build knows
  # this step is done.
  file(COPY_FILE "${staged}/${name}" "${data}/.${name}.new")
  file(TOUCH "${data}/.${name}.new")
  file(RENAME "${data}/.${name}.new" "${data}/${name}")
endforeach()
velmora_remove_stale_maps("${data}" "${maps}" "${manifest}")
