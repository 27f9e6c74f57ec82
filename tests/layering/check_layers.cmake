# Includes run downwards only. Run as
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# Every offending include is named with its file and line; any one fails.
#
# The game's layers, lowest first: a file may include its own folder and the
# layers below it. menus/, world/ and title/ are peers in the game's telling;
# they are ranked here in the one order their includes already follow, so no
# cycle can form: the exploration loop opens the party menu and interaction
# opens the shops (world -> menus), and the title band draws with the map's
# tile art (title -> world). Nothing below includes them back. records/ is
# lowest: the bounded reading of the records' fixed-width text fields, which
# the game's layers and the tools share and which needs nothing.
set(layers records platform assets ui game menus world title app)
# Beside the game and below the front ends: the sessions, the picture files,
# the scaler and the command line know the machine alone, and the game never
# includes them.
set(machine_side sessions pictures scaler command_line)
# The front ends are the folders of machines/: each may include everything
# above, and none includes another, so each can be built and ported alone.
#
# System headers that one folder alone may include: the window knows SDL, the
# page knows the browser, the picture files know libpng and giflib.
set(system_header_patterns "^SDL" "^emscripten" "^png\\.h$" "^gif_lib\\.h$")
set(system_header_names SDL emscripten libpng giflib)
set(system_header_homes machines/window machines/web pictures pictures)
# Windows' own headers belong to the files built for Windows alone
# (NAME_windows.cpp, beside its NAME_posix.cpp), so that no #ifdef spreads
# through the rest.
set(windows_header_pattern
    "^(windows|winbase|winuser|winver|shlobj|shellapi|knownfolders|io|process|direct|mmsystem|timeapi)\\.h$")

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()

# The folder a path belongs to: a front end's folder under machines/, else
# its first folder.
function(folder_of path result)
  if(path MATCHES "^machines/([^/]+)/")
    set(${result} "machines/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" folder "${path}")
    set(${result} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

# Why an include of folder `to` from folder `from` is refused; empty when it
# is allowed.
function(include_fault from to result)
  set(fault "")
  list(FIND layers "${from}" fromRank)
  list(FIND layers "${to}" toRank)
  list(FIND machine_side "${from}" fromSide)
  list(FIND machine_side "${to}" toSide)
  if(from STREQUAL to)
  elseif(to MATCHES "^machines/")
    if(from MATCHES "^machines/")
      set(fault "front ends never include each other")
    else()
      set(fault "the front end ${to}/ sits above ${from}/")
    endif()
  elseif(from MATCHES "^machines/")
    if(toRank EQUAL -1 AND toSide EQUAL -1)
      set(fault "folder ${to}/ has no rank")
    endif()
  elseif(fromSide GREATER -1)
    if(NOT to STREQUAL "platform" AND NOT to STREQUAL "records")
      set(fault "${from}/ knows the machine alone (platform/, records/)")
    endif()
  elseif(toSide GREATER -1)
    set(fault "${to}/ belongs to the front ends; the game never includes it")
  elseif(toRank EQUAL -1)
    set(fault "folder ${to}/ has no rank")
  elseif(toRank GREATER fromRank)
    set(fault "${to}/ sits above ${from}/")
  endif()
  set(${result} "${fault}" PARENT_SCOPE)
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "check_layers: no sources under ${SOURCE_DIR}")
endif()
set(own_folders ${layers} ${machine_side} machines)
set(faults 0)
foreach(source ${sources})
  folder_of("${source}" folder)
  list(FIND layers "${folder}" rank)
  list(FIND machine_side "${folder}" side)
  if(rank EQUAL -1 AND side EQUAL -1 AND NOT folder MATCHES "^machines/")
    message(NOTICE "${source}: folder ${folder}/ has no rank in check_layers.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
      continue()
    endif()
    set(bracket "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    if(bracket STREQUAL "<")
      set(shown "<${included}>")
    else()
      set(shown "\"${included}\"")
    endif()
    set(fault "")
    string(REGEX MATCH "^[^/]+" top "${included}")
    list(FIND own_folders "${top}" own)
    if(included MATCHES "/" AND (own GREATER -1 OR bracket STREQUAL "\""))
      # One of ours, however it is written.
      folder_of("${included}" target)
      include_fault("${folder}" "${target}" fault)
    else()
      set(index 0)
      foreach(pattern IN LISTS system_header_patterns)
        if(included MATCHES "${pattern}")
          list(GET system_header_homes ${index} home)
          list(GET system_header_names ${index} name)
          if(NOT folder STREQUAL home)
            set(fault "only ${home}/ may include ${name}")
          endif()
        endif()
        math(EXPR index "${index} + 1")
      endforeach()
      if(bracket STREQUAL "<" AND included MATCHES "${windows_header_pattern}" AND NOT source MATCHES "_windows\\.cpp$")
        set(fault "only a file built for Windows alone (NAME_windows.cpp) may include Windows' headers")
      endif()
    endif()
    if(fault)
      message(NOTICE "${source}:${number}: includes ${shown}: ${fault}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layers: the game's order is ${layers}; "
                      "${machine_side} know platform/ alone; machines/*/ are peers above all")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include runs downwards")
