# The targets' code, shared by the libFuzzer executables and the replay test.
set(velmora_fuzz_sources
  ${CMAKE_CURRENT_LIST_DIR}/harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_file_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/items_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/intro_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_target.cpp)
set(velmora_fuzz_folder ${CMAKE_CURRENT_LIST_DIR})
