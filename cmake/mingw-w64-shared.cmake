# mingw-w64 for programs built on the shared Qt (scripts/build-windows-qt.sh): the same
# compilers and search paths as cmake/mingw-w64.cmake, without -static, so that the program,
# its DLLs and Qt's DLLs use one libstdc++-6.dll, libgcc_s_seh-1.dll and libwinpthread-1.dll.
# With a C++ runtime linked into each DLL, an exception or std::exception_ptr crossing a DLL
# boundary would meet a second runtime. The three DLLs are deployed beside the program.
set(TIDEWELL_MINGW_STATIC OFF)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
