# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers, their
# POSIX-threads flavour (std::thread and std::mutex need it). The libraries
# come from tools/windows/deps.sh, in build/windows/deps unless
# VELMORA_WINDOWS_DEPS says otherwise.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(velmora_windows_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${velmora_windows_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velmora_windows_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${velmora_windows_triplet}-windres)

if(NOT VELMORA_WINDOWS_DEPS)
  get_filename_component(VELMORA_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows/deps" ABSOLUTE)
endif()
set(VELMORA_WINDOWS_DEPS "${VELMORA_WINDOWS_DEPS}" CACHE PATH "The Windows libraries tools/windows/deps.sh built")
# try_compile projects see the toolchain file again, but not the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH "${VELMORA_WINDOWS_DEPS}" /usr/${velmora_windows_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compilers' own runtime (libgcc, libstdc++, winpthread) goes into each
# program and DLL, so that they need no DLL of the compiler's beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
