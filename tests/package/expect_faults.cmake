# The package check shown to catch a broken package: the package that the
# package test made, unpacked, broken in several ways and packed again, must be
# refused with each fault named.
#
#   cmake <the check's -D options> -DMADE=<the package test's scratch folder>
#         -DCHECK=check_package.cmake -P expect_faults.cmake

cmake_minimum_required(VERSION 3.25)

file(GLOB made ${MADE}/velmora_*.deb)
list(LENGTH made count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no package from the package test in ${MADE}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(tree ${WORK}/tree)
execute_process(COMMAND dpkg-deb --raw-extract ${made} ${tree} COMMAND_ERROR_IS_FATAL ANY)

string(REPLACE "," ";" maps "${MAPS}")
list(GET maps -1 last_map)
file(REMOVE ${tree}/usr/share/velmora/${last_map})
file(CHMOD ${tree}/usr/share/velmora/items.dat
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(APPEND ${tree}/usr/share/velmora/intro.tdx "x")
file(COPY_FILE ${tree}/usr/share/icons/hicolor/256x256/apps/velmora.png
     ${tree}/usr/share/icons/hicolor/64x64/apps/velmora.png)
file(WRITE ${tree}/usr/share/velmora/notes.txt "left behind\n")
set(entry ${tree}/usr/share/applications/com.corvantis.velmora.desktop)
file(READ ${entry} text)
string(REPLACE "Exec=/usr/games/velmora" "Exec=/usr/bin/velmora" text "${text}")
string(REPLACE "Categories=Game;RolePlaying;" "Categories=RolePlaying;" text "${text}")
file(WRITE ${entry} "${text}")
set(metainfo ${tree}/usr/share/metainfo/com.corvantis.velmora.metainfo.xml)
file(READ ${metainfo} text)
string(REGEX REPLACE "<summary>[^<]*</summary>" "" text "${text}")
file(WRITE ${metainfo} "${text}")
file(WRITE ${tree}/usr/games/velmora "#!/bin/sh\ncd /nowhere/velmora || exit 1\n")
set(control ${tree}/DEBIAN/control)
file(READ ${control} text)
string(REGEX REPLACE "libsdl2-2\\.0-0 \\([^)]*\\), " "" text "${text}")
file(WRITE ${control} "${text}")

# The runner's page without --gif-step, and with a request troff does not know.
set(page ${tree}/usr/share/man/man6/velmora-headless.6.gz)
execute_process(COMMAND gzip -d -c ${page} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\\.TP\n\\.BI \\\\%\\\\-\\\\-gif\\\\-step[^\n]*\n[^\n]*\n" "" text "${text}")
file(WRITE ${WORK}/page.6 "${text}.XX\n")
execute_process(COMMAND gzip -9 -n -c INPUT_FILE ${WORK}/page.6 OUTPUT_FILE ${page} COMMAND_ERROR_IS_FATAL ANY)

set(DEB ${WORK}/broken.deb)
execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${DEB}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DDATA=${DATA} -DVERSION=${VERSION} -DMAPS=${MAPS}
                        -DWORK=${WORK} -DDEB=${DEB} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(status EQUAL 0)
  message(FATAL_ERROR "the check took the broken package:\n${said}")
endif()
set(expected_faults
  "Depends '[^']*' does not name libsdl2"
  "usr/share/velmora/${last_map} is missing from the package"
  "usr/share/velmora/notes.txt is in the package but is not one of its files"
  "usr/share/velmora/items.dat has mode -rwxr-xr-x, not -rw-r--r--"
  "usr/share/velmora/intro.tdx is not the build's intro.tdx"
  "the icon in hicolor/64x64 is not a 64 x 64 PNG"
  "the unpacked launcher did not start the unpacked game"
  "desktop-file-validate refuses the menu entry"
  "the menu entry's Exec=/usr/bin/velmora is not Exec=/usr/games/velmora"
  "appstreamcli validate refuses the metainfo"
  "usr/share/man/man6/velmora-headless.6.gz: troff warns"
  "usr/share/man/man6/velmora-headless.6.gz does not name --gif-step, which velmora-headless --help lists")
set(missing "")
foreach(fault ${expected_faults})
  if(NOT said MATCHES "package fault: ${fault}")
    list(APPEND missing "${fault}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the check did not name:\n  ${missing}\nIt said:\n${said}")
endif()
