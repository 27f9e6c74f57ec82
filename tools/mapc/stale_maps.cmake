# The data folder holds exactly the map files the current sources make: a map
# whose source was removed, or whose output was renamed, leaves the data
# folder (and so the installation and the web page) at the next configure.
#
# velmora_remove_stale_maps(DATA_DIR PRODUCED MANIFEST) removes from DATA_DIR
# every file that an earlier configure listed in MANIFEST, and every maps.*
# file, unless PRODUCED names it; then MANIFEST lists PRODUCED.
function(velmora_remove_stale_maps data_dir produced manifest)
  set(candidates "")
  if(EXISTS "${manifest}")
    file(STRINGS "${manifest}" candidates)
  endif()
  file(GLOB pattern_files RELATIVE "${data_dir}" "${data_dir}/maps.*")
  list(APPEND candidates ${pattern_files})
  list(REMOVE_DUPLICATES candidates)
  foreach(name IN LISTS candidates)
    if(NOT name IN_LIST produced AND EXISTS "${data_dir}/${name}" AND NOT IS_DIRECTORY "${data_dir}/${name}")
      message(STATUS "Removing ${name}, which no map source makes any more")
      file(REMOVE "${data_dir}/${name}")
    endif()
  endforeach()
  list(JOIN produced "\n" text)
  file(WRITE "${manifest}" "${text}\n")
endfunction()

