# Cross-compiles Windows x86-64 programs with Debian's mingw-w64. The posix thread model has
# std::thread and std::mutex. By default -static keeps the programs free of the compiler's
# DLLs, which Wine would not find (the program would exit silently); the Qt-free test
# programs of the Windows lane rely on that. cmake/mingw-w64-shared.cmake sets
# TIDEWELL_MINGW_STATIC to OFF before including this file: programs that load DLLs sharing
# one C++ runtime (the shared Qt) link libstdc++, libgcc and winpthread as DLLs instead.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TIDEWELL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TIDEWELL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIDEWELL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TIDEWELL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TIDEWELL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

if(NOT DEFINED TIDEWELL_MINGW_STATIC)
  set(TIDEWELL_MINGW_STATIC ON)
endif()
if(TIDEWELL_MINGW_STATIC)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
endif()
