# Makes the Debian package from the release build with cpack and checks what a
# player's apt would install: the control fields, every file with its owner
# and mode and nothing else, the data byte for byte, the icons' sizes, the menu
# entry and the metainfo through their validators, and the unpacked launcher
# starting the unpacked game. Nothing is installed on this machine: the
# package is only unpacked into a scratch folder.
#
#   cmake -DCPACK=cpack -DBUILD=<release build> -DWORK=<scratch folder>
#         -DSOURCE=<repository> -DDATA=<built data folder> -DVERSION=<version>
#         -DMAPS=<map file names, comma-separated> [-DDEB=<package to check>]
#         -P check_package.cmake
#
# With DEB, that package is checked instead of a new one. Every fault is named
# on a line of its own beginning with "package fault: ".

cmake_minimum_required(VERSION 3.25)

foreach(name SOURCE DATA VERSION MAPS WORK)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "check_package.cmake needs -D${name}=...")
  endif()
endforeach()

# The faults as lines of text, not a list: what the tools say may hold ';'.
set(faults "")
set(fault_count 0)
macro(fault text)
  string(APPEND faults "package fault: ${text}\n")
  math(EXPR fault_count "${fault_count} + 1")
endmacro()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

if(NOT DEFINED DEB)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  # Packed under the strictest umask: the package's modes must not depend on it.
  execute_process(COMMAND sh -c "umask 077 && exec \"$0\" \"$@\"" ${CPACK} -G DEB
                          --config ${BUILD}/CPackConfig.cmake -B ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${output}")
  endif()
  file(GLOB packages ${WORK}/*.deb)
  set(expected_name velmora_${VERSION}_${arch}.deb)
  if(NOT packages STREQUAL "${WORK}/${expected_name}")
    message(FATAL_ERROR "cpack made '${packages}' instead of ${WORK}/${expected_name}:\n${output}")
  endif()
  set(DEB ${WORK}/${expected_name})
endif()

# The game's own version, maker's address and home page.
file(READ ${SOURCE}/src/app/version.h version_h)
foreach(constant versionString contactAddress homepageAddress)
  string(REGEX MATCH "${constant} = \"([^\"]*)\"" match "${version_h}")
  if(NOT match)
    message(FATAL_ERROR "src/app/version.h has no ${constant}")
  endif()
  set(${constant} "${CMAKE_MATCH_1}")
endforeach()
string(FIND "${versionString}" "${VERSION}" at)
if(NOT at EQUAL 0)
  fault("the project's version ${VERSION} is not the start of the game's own version ${versionString}")
endif()

# The control fields.
function(control_field name out)
  execute_process(COMMAND dpkg-deb --field ${DEB} ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
set(expected_fields
  "Package=velmora"
  "Version=${VERSION}"
  "Architecture=${arch}"
  "Section=games"
  "Priority=optional"
  "Maintainer=Corvantis <${contactAddress}>"
  "Homepage=${homepageAddress}")
foreach(pair ${expected_fields})
  string(REGEX MATCH "^([^=]*)=(.*)$" match "${pair}")
  set(name ${CMAKE_MATCH_1})
  set(expected "${CMAKE_MATCH_2}")
  control_field(${name} value)
  if(NOT value STREQUAL expected)
    fault("control field ${name} is '${value}', not '${expected}'")
  endif()
endforeach()
# Versioned dependencies are dpkg-shlibdeps' work, not a hand-written list.
control_field(Depends depends)
foreach(library libsdl2-2\\.0-0 libc6 libstdc\\+\\+6)
  if(NOT depends MATCHES "(^|, )${library} \\(>= [^)]+\\)(,|$)")
    fault("Depends '${depends}' does not name ${library} with its least version")
  endif()
endforeach()

# Every file and folder, its owner and its mode.
set(games usr/games/velmora usr/games/velmora-headless usr/libexec/velmora/velmora)
set(expected_files
  ${games}
  usr/share/applications/com.corvantis.velmora.desktop
  usr/share/metainfo/com.corvantis.velmora.metainfo.xml
  usr/share/icons/hicolor/64x64/apps/velmora.png
  usr/share/icons/hicolor/256x256/apps/velmora.png
  usr/share/doc/velmora/copyright
  usr/share/doc/velmora/changelog.gz
  usr/share/man/man6/velmora.6.gz
  usr/share/man/man6/velmora-headless.6.gz
  usr/share/velmora/items.dat
  usr/share/velmora/intro.tdx)
string(REPLACE "," ";" maps "${MAPS}")
set(data_files items.dat intro.tdx ${maps})
foreach(map ${maps})
  list(APPEND expected_files usr/share/velmora/${map})
endforeach()

execute_process(COMMAND dpkg-deb --contents ${DEB} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" contents "${contents}")
set(packaged_files "")
foreach(line ${contents})
  if(NOT line MATCHES "^([-dl][-rwxsStT]+) ([^/ ]+)/([^ ]+) +[0-9]+ [0-9-]+ [0-9:]+ \\./(.*)$")
    fault("unreadable line of dpkg-deb --contents: ${line}")
    continue()
  endif()
  set(mode ${CMAKE_MATCH_1})
  set(owner ${CMAKE_MATCH_2}/${CMAKE_MATCH_3})
  string(REGEX REPLACE "/$" "" path "${CMAKE_MATCH_4}")
  if(NOT owner STREQUAL "root/root")
    fault("${path} belongs to ${owner}, not root/root")
  endif()
  if(mode MATCHES "^d")
    set(expected_mode drwxr-xr-x)
  else()
    list(APPEND packaged_files ${path})
    if(path IN_LIST games)
      set(expected_mode -rwxr-xr-x)
    else()
      set(expected_mode -rw-r--r--)
    endif()
  endif()
  if(path AND NOT mode STREQUAL expected_mode)
    fault("${path} has mode ${mode}, not ${expected_mode}")
  endif()
endforeach()
foreach(path ${expected_files})
  if(NOT path IN_LIST packaged_files)
    fault("${path} is missing from the package")
  endif()
endforeach()
foreach(path ${packaged_files})
  if(NOT path IN_LIST expected_files)
    fault("${path} is in the package but is not one of its files")
  endif()
endforeach()

# The files themselves, unpacked as dpkg would install them.
set(root ${WORK}/root)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND dpkg-deb --extract ${DEB} ${root} COMMAND_ERROR_IS_FATAL ANY)

foreach(name ${data_files})
  if(EXISTS ${root}/usr/share/velmora/${name})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/${name} ${root}/usr/share/velmora/${name}
                    RESULT_VARIABLE differs)
    if(differs)
      fault("usr/share/velmora/${name} is not the build's ${name}")
    endif()
  endif()
endforeach()

# Each icon is the size its folder says.
foreach(size 64 256)
  set(icon ${root}/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png)
  if(EXISTS ${icon})
    file(READ ${icon} header HEX LIMIT 24)
    math(EXPR side_hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" side_hex "${side_hex}")
    string(LENGTH "${side_hex}" digits)
    math(EXPR padding "8 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    set(side "${zeros}${side_hex}")
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${side}${side}$")
      fault("the icon in hicolor/${size}x${size} is not a ${size} x ${size} PNG")
    endif()
  endif()
endforeach()

# The programs are stripped, and the game finds every library it links.
set(game ${root}/usr/libexec/velmora/velmora)
if(EXISTS ${game})
  execute_process(COMMAND file --brief ${game} OUTPUT_VARIABLE kind)
  if(NOT kind MATCHES "^ELF .*, stripped")
    fault("usr/libexec/velmora/velmora is not a stripped program: ${kind}")
  endif()
  execute_process(COMMAND ldd ${game} OUTPUT_VARIABLE libraries ERROR_VARIABLE libraries RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR libraries MATCHES "not found")
    fault("the game does not find its libraries:\n${libraries}")
  endif()
endif()

# The runner without a window is stripped too, and plays the packaged data.
set(runner ${root}/usr/games/velmora-headless)
if(EXISTS ${runner})
  execute_process(COMMAND file --brief ${runner} OUTPUT_VARIABLE kind)
  if(NOT kind MATCHES "^ELF .*, stripped")
    fault("usr/games/velmora-headless is not a stripped program: ${kind}")
  endif()
  execute_process(COMMAND ${runner} --data ${root}/usr/share/velmora --map maps.001 --max-refreshes 60
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
  if(NOT status EQUAL 124)
    fault("the unpacked velmora-headless did not play the packaged data (status ${status}):\n${said}")
  endif()
endif()

# The launcher goes into the data folder and starts the game, wherever the
# package was unpacked. Without a display the game itself says so. Its home
# is the scratch folder, so that nothing it might keep lands in a real one.
if(EXISTS ${root}/usr/games/velmora)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                          HOME=${WORK}/home XDG_STATE_HOME=${WORK}/home/state
                          ${root}/usr/games/velmora
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 1 OR NOT said MATCHES "^velmora: no display to open a window on")
    fault("the unpacked launcher did not start the unpacked game (status ${status}):\n${said}")
  endif()
endif()

# The menu entry starts the launcher with the installed icon.
set(entry ${root}/usr/share/applications/com.corvantis.velmora.desktop)
if(EXISTS ${entry})
  execute_process(COMMAND desktop-file-validate ${entry} RESULT_VARIABLE status OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  if(NOT status EQUAL 0 OR NOT said STREQUAL "")
    fault("desktop-file-validate refuses the menu entry (status ${status}):\n${said}")
  endif()
  file(STRINGS ${entry} exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=/usr/games/velmora")
    fault("the menu entry's ${exec} is not Exec=/usr/games/velmora")
  endif()
  file(STRINGS ${entry} icon REGEX "^Icon=")
  if(NOT icon STREQUAL "Icon=velmora")
    fault("the menu entry's ${icon} is not the packaged icon velmora")
  endif()
endif()

# The metainfo names the menu entry, the program and this version.
set(metainfo ${root}/usr/share/metainfo/com.corvantis.velmora.metainfo.xml)
if(EXISTS ${metainfo})
  execute_process(COMMAND appstreamcli validate --no-net --no-color ${metainfo} RESULT_VARIABLE status
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    fault("appstreamcli validate refuses the metainfo (status ${status}):\n${said}")
  endif()
  file(READ ${metainfo} xml)
  set(expected_elements
    "<id>com.corvantis.velmora</id>"
    "<launchable type=\"desktop-id\">com.corvantis.velmora.desktop</launchable>"
    "<binary>velmora</binary>"
    "<url type=\"homepage\">${homepageAddress}</url>"
    "<release version=\"${VERSION}\"")
  foreach(element ${expected_elements})
    string(FIND "${xml}" "${element}" at)
    if(at EQUAL -1)
      fault("the metainfo has no ${element}")
    endif()
  endforeach()
endif()

# The copyright, and the changelog as Debian keeps it: its newest entry is
# this version, compressed with neither a name nor a time in the header.
set(copyright ${root}/usr/share/doc/velmora/copyright)
if(EXISTS ${copyright})
  file(STRINGS ${copyright} lines)
  list(GET lines 0 first)
  if(NOT first STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
     OR NOT "Copyright: 1997 Corvantis" IN_LIST lines)
    fault("usr/share/doc/velmora/copyright is not the game's copyright in Debian's format")
  endif()
endif()
# Each program's manual page, compressed without a name or a time.
foreach(program velmora velmora-headless)
  set(page ${root}/usr/share/man/man6/${program}.6.gz)
  if(NOT EXISTS ${page})
    continue()
  endif()
  file(READ ${page} header HEX LIMIT 8)
  execute_process(COMMAND gzip -d -c ${page} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  string(TOUPPER ${program} title)
  if(NOT header STREQUAL "1f8b080000000000" OR NOT status EQUAL 0 OR NOT text MATCHES "^\\.TH ${title} 6 ")
    fault("usr/share/man/man6/${program}.6.gz is not ${program}'s manual page, gzipped without a name or time")
  endif()
  # It renders without a warning, and names every option the program's
  # --help lists.
  execute_process(COMMAND gzip -d -c ${page} COMMAND groff -man -ww -z -Tutf8 ERROR_VARIABLE warnings
                  RESULTS_VARIABLE statuses)
  if(NOT statuses STREQUAL "0;0")
    fault("groff cannot read usr/share/man/man6/${program}.6.gz (statuses ${statuses}):\n${warnings}")
  elseif(NOT warnings STREQUAL "")
    fault("usr/share/man/man6/${program}.6.gz: troff warns:\n${warnings}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home MANWIDTH=80 man -E ascii -l ${page}
                  OUTPUT_VARIABLE rendered RESULT_VARIABLE status ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    fault("man -l cannot show usr/share/man/man6/${program}.6.gz (status ${status}):\n${said}")
  endif()
  if(program STREQUAL "velmora")
    set(program_file ${game})
  else()
    set(program_file ${runner})
  endif()
  if(EXISTS ${program_file})
    execute_process(COMMAND ${program_file} --help OUTPUT_VARIABLE help)
    string(REGEX MATCHALL "\n  --[a-z-]+" listed "${help}")
    if(NOT listed)
      fault("${program} --help lists no options:\n${help}")
    endif()
    foreach(option ${listed})
      string(STRIP "${option}" option)
      if(NOT rendered MATCHES "\n       (-[a-z], )?${option}[ \n]")
        fault("usr/share/man/man6/${program}.6.gz does not name ${option}, which ${program} --help lists")
      endif()
    endforeach()
  endif()
endforeach()
set(changelog ${root}/usr/share/doc/velmora/changelog.gz)
if(EXISTS ${changelog})
  file(READ ${changelog} header HEX LIMIT 8)
  if(NOT header STREQUAL "1f8b080000000000")
    fault("usr/share/doc/velmora/changelog.gz keeps a name or a time in its gzip header: ${header}")
  endif()
  execute_process(COMMAND gzip -d -c ${changelog} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  string(REGEX REPLACE "([.+])" "\\\\\\1" version_pattern "${VERSION}")
  if(NOT status EQUAL 0 OR NOT text MATCHES "^velmora \\(${version_pattern}\\) ")
    fault("the changelog's newest entry is not velmora (${VERSION})")
  endif()
endif()

if(fault_count GREATER 0)
  message("${faults}")
  message(FATAL_ERROR "${DEB}: ${fault_count} fault(s)")
endif()
message(STATUS "${DEB}: velmora ${VERSION}, ${depends}; every file as it should be")
