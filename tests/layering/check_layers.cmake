# Includes run downwards only: a file may include its own folder and the
# folders below it, never one above. Run as
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# Every offending include is named with its file and line; any one fails.
#
# The ranks, lowest first. menus/, world/ and title/ are peers in the game's
# telling; they are ranked here in the one order their includes already
# follow, so no cycle can form: the exploration loop opens the party menu and
# interaction opens the shops (world -> menus), and the title band draws with
# the map's tile art (title -> world). Nothing below includes them back.
set(layers platform assets ui game menus world title app)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "check_layers: no sources under ${SOURCE_DIR}")
endif()
set(faults 0)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" folder "${source}")
  list(FIND layers "${folder}" rank)
  if(rank EQUAL -1)
    message(SEND_ERROR "${source}: folder ${folder}/ has no rank in check_layers.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/[^\"]*\"")
      set(target "${CMAKE_MATCH_1}")
      list(FIND layers "${target}" targetRank)
      string(REGEX MATCH "\"[^\"]*\"" included "${line}")
      if(targetRank EQUAL -1)
        message(SEND_ERROR "${source}:${number}: includes ${included} from folder ${target}/, which has no rank")
        math(EXPR faults "${faults} + 1")
      elseif(targetRank GREATER rank)
        message(SEND_ERROR "${source}:${number}: includes ${included}: ${target}/ sits above ${folder}/")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run upwards; the order is ${layers}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include runs downwards")
