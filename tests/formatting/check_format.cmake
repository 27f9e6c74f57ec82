# Every C++ file in the repository's code folders as .clang-format lays it
# out. Run as
#   cmake -DCLANG_FORMAT=<program> -DROOT=<repo> -P check_format.cmake
# or, to check one file of any name as C++, with -DFILE_AS_CPP=<file>.
# Each file that differs is named with its first difference; any one fails.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "check_format: clang-format was not found when the build was configured; "
                      "install Debian's clang-format (./velmora.sh test does)")
endif()

if(DEFINED FILE_AS_CPP)
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file:${ROOT}/.clang-format
                          --assume-filename=fixture.cpp
                  INPUT_FILE ${FILE_AS_CPP} RESULT_VARIABLE status ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    # NOTICE is printed as it stands; an error's text is wrapped at a width, so
    # a long path would split the line a test looks for.
    message(NOTICE "${FILE_AS_CPP} is not laid out as .clang-format says:\n${output}")
    message(FATAL_ERROR "check_format: 1 file not laid out")
  endif()
  return()
endif()

set(files "")
foreach(folder src tests tools fuzz bench)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/node_modules/")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "check_format: no C++ files under ${ROOT}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "files not laid out as .clang-format says (clang-format -i FILE fixes one):\n${output}")
endif()
message(STATUS "${count} files laid out as .clang-format says")
