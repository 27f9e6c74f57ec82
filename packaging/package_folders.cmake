# Run by cpack on the staged package, before it is packed: every folder
# rwxr-xr-x. Installation makes folders through the umask of whoever runs
# cpack, so 077 would otherwise give a package that no player can read.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(folder "${CPACK_TEMPORARY_DIRECTORY}" ${folders})
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
