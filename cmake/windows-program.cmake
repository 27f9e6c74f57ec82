# velmora_windows_program(TARGET DESCRIPTION MANIFEST [ICON]): the program's
# manifest, its icon where it has one, and the version Explorer shows, the
# version as the game says it (src/app/version.h).
file(STRINGS ${PROJECT_SOURCE_DIR}/src/app/version.h velmora_version_line REGEX "versionString = ")
string(REGEX MATCH "\"([^\"]+)\"" velmora_version_line "${velmora_version_line}")
set(velmora_windows_version "${CMAKE_MATCH_1}")

function(velmora_windows_program target description manifest)
  get_target_property(program ${target} OUTPUT_NAME)
  if(NOT program)
    set(program ${target})
  endif()
  set(version "${velmora_windows_version}")
  set(icon_line "")
  set(depends ${manifest})
  if(ARGC GREATER 3)
    set(icon_line "1 ICON \"${ARGV3}\"")
    list(APPEND depends ${ARGV3})
  endif()
  set(resources ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-program.rc.in ${resources} @ONLY)
  target_sources(${target} PRIVATE ${resources})
  set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
