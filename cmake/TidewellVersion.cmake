# The program's version, in one place: shown on 我的, compared by the update check, announced by
# the stand-in backend by default and written, with the build number, into the Windows
# executable's version block. tidewell_version_header(DIR) writes DIR/tidewell_version.h.
set(TIDEWELL_VERSION 0.7.39)
set(TIDEWELL_BUILD_NUMBER 49)

function(tidewell_version_header dir)
  string(REPLACE "." ";" parts ${TIDEWELL_VERSION})
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 patch)
  file(CONFIGURE OUTPUT ${dir}/tidewell_version.h CONTENT [[
#pragma once
// Made by CMake from cmake/TidewellVersion.cmake.
#define TIDEWELL_VERSION "@TIDEWELL_VERSION@"
#define TIDEWELL_VERSION_NUMBER @major@, @minor@, @patch@, @TIDEWELL_BUILD_NUMBER@
#define TIDEWELL_VERSION_STRING "@TIDEWELL_VERSION@+@TIDEWELL_BUILD_NUMBER@"
]] @ONLY)
endfunction()
