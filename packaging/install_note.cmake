# Run at the end of an installation (not a package's, under DESTDIR): says how
# to start the launcher when this shell's PATH does not reach its folder, as
# for ~/.local/bin until the user's next login on Debian, or games/ for root.
# VELMORA_LAUNCHER is set by the launcher's own install step.
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR NOT DEFINED VELMORA_LAUNCHER)
  return()
endif()
get_filename_component(velmora_launcher_dir "${VELMORA_LAUNCHER}" DIRECTORY)
string(REPLACE ":" ";" velmora_path "$ENV{PATH}")
foreach(dir IN LISTS velmora_path)
  string(REGEX REPLACE "(.)/+$" "\\1" dir "${dir}")
  if(dir STREQUAL velmora_launcher_dir)
    message(STATUS "Start the game with: velmora")
    return()
  endif()
endforeach()
message(STATUS "Start the game with: ${VELMORA_LAUNCHER} (this shell's PATH does not reach it; Debian"
               " puts ~/.local/bin on a user's PATH from their next login, and games/ on no PATH of root's)")
