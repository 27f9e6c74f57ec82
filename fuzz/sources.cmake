# The targets' code, shared by the libFuzzer executables and the replay test,
# and the seeds made from this build's data (fuzz/make_seeds.py).
set(velmora_fuzz_sources
  ${CMAKE_CURRENT_LIST_DIR}/harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_file_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/items_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/intro_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_targets.cpp)
set(velmora_fuzz_folder ${CMAKE_CURRENT_LIST_DIR})
set(velmora_fuzz_libraries velmora_game velmora_mapc_core velmora_itemc_core velmora_assetc_core
    velmora_introc_core)
set(velmora_fuzz_definitions
  VELMORA_FUZZ_DATA="${VELMORA_DATA_DIR}"
  VELMORA_FUZZ_SOURCE_DATA="${PROJECT_SOURCE_DIR}/data")

# One folder of seeds per target, made from the data files this build
# compiled, so that they never fall behind data/.
set(velmora_fuzz_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds)
if(NOT TARGET velmora_fuzz_seeds)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(
    OUTPUT ${velmora_fuzz_seeds}/stamp
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make_seeds.py ${VELMORA_DATA_DIR}
            ${PROJECT_SOURCE_DIR} ${velmora_fuzz_seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${velmora_fuzz_seeds}/stamp
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_seeds.py velmora_data_items velmora_data_maps velmora_data_title
            ${VELMORA_DATA_DIR}/items.dat ${VELMORA_DATA_DIR}/intro.tdx ${VELMORA_DATA_DIR}/maps.001
    COMMENT "Making the fuzz seeds from the data"
    VERBATIM)
  add_custom_target(velmora_fuzz_seeds ALL DEPENDS ${velmora_fuzz_seeds}/stamp)
endif()
