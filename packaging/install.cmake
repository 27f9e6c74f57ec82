# Installation like a desktop game: the launcher on the PATH, the game and its
# data beside it, a menu entry, icons and the software centres' description.
#   cmake --install BUILD --prefix ~/.local
# The same installation under /usr is the Debian package (debian_package.cmake).
# Included by the top-level CMakeLists.txt with the window built.

include(GNUInstallDirs)
# Folders no wider than rwxr-xr-x under a umask that would allow more.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(velmora_game_dir ${CMAKE_INSTALL_LIBEXECDIR}/velmora)
set(velmora_data_dir ${CMAKE_INSTALL_DATADIR}/velmora)
# The name the desktop entry and the metainfo share.
set(velmora_app_id com.corvantis.velmora)

install(TARGETS velmora RUNTIME DESTINATION ${velmora_game_dir})
get_property(velmora_map_files GLOBAL PROPERTY VELMORA_MAP_FILES)
install(FILES ${VELMORA_DATA_DIR}/items.dat ${VELMORA_DATA_DIR}/intro.tdx ${velmora_map_files}
        DESTINATION ${velmora_data_dir})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora-64.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        RENAME velmora.png)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora-256.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME velmora.png)
# The launcher's folder is chosen by the prefix given at install time:
# Debian keeps the programs of games in games/ under /usr and /usr/local
# (both on its users' PATH), any other prefix, such as ~/.local, in bin/.
# The launcher finds the game and its data from where it is; the menu entry
# names it.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/?$\")
    set(launcher_dir games)
  else()
    set(launcher_dir ${CMAKE_INSTALL_BINDIR})
  endif()
  file(RELATIVE_PATH VELMORA_DATA_FROM_BIN /\${launcher_dir} /${velmora_data_dir})
  file(RELATIVE_PATH VELMORA_GAME_FROM_BIN /\${launcher_dir} /${velmora_game_dir}/velmora)
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/velmora.in\" \"${CMAKE_BINARY_DIR}/packaging/velmora\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/packaging/velmora\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${launcher_dir}\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # The game without a window, for replaying a session and for machines
  # with no display (the window says so and names it).
  file(INSTALL \"$<TARGET_FILE:velmora-headless>\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${launcher_dir}\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${launcher_dir}/velmora-headless\")
  endif()
  set(VELMORA_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/\${launcher_dir}/velmora\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/${velmora_app_id}.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/packaging/${velmora_app_id}.desktop\" @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/packaging/${velmora_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${velmora_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright and the changelog, compressed as Debian keeps changelogs
# (no name or time in the gzip header, so the package builds the same twice).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
execute_process(COMMAND gzip -9 -n -c INPUT_FILE ${PROJECT_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual pages, written and compressed the same way at build time (tools/manpage).
install(FILES ${CMAKE_BINARY_DIR}/packaging/velmora.6.gz ${CMAKE_BINARY_DIR}/packaging/velmora-headless.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Last, so that it is the installation's last line.
install(CODE "include(\"${PROJECT_SOURCE_DIR}/packaging/install_note.cmake\")")

include(${PROJECT_SOURCE_DIR}/packaging/debian_package.cmake)
