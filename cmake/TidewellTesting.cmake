# tidewell_test_pch(OUT LIBS): the precompiled header (tests/CMakeLists.txt) that serves a test
# program linking LIBS, or nothing: the widget tests' for those that link tidewell_shell, the
# other tests' for those that link Qt Network (through the API, the test server or the backend)
# and no GUI module.
function(tidewell_test_pch out libs)
  set(pch "")
  if("tidewell_shell" IN_LIST libs)
    set(pch tidewell_test_pch_widgets)
  elseif(NOT libs MATCHES "Qt6::(Gui|Widgets)|tidewell_engine"
         AND libs MATCHES "tidewell_api|tidewell_test_support|tidewell_backend_test_support|Qt6::Network")
    set(pch tidewell_test_pch_core)
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# tidewell_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#                   [WRAPPER <script>])
# Builds one QTest program and registers it with CTest. Every test runs on the offscreen
# platform with its own empty data folder, so none of them touches the user's files. With
# WRAPPER, CTest runs the script with the program's path as its argument (a session the
# program needs around it).
function(tidewell_add_test)
  cmake_parse_arguments(T "" "NAME;WRAPPER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # Not for the test's moc file, which is all but empty: its moc code is included by the test
  # source.
  tidewell_test_pch(pch "${T_LIBS}")
  if(TIDEWELL_PCH AND pch)
    target_precompile_headers(${T_NAME} REUSE_FROM ${pch})
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(T_WRAPPER)
    add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
  else()
    # The target's name, not its path: only then does a cross build's emulator run it.
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set(test_home ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.home)
  if(WIN32)
    # Under Wine: the data folder in the test's own folder (scripts/wine-test.sh hands the
    # variables to Wine through the launcher and names the folder as a path on drive Z:).
    add_dependencies(${T_NAME} tidewell_wine_launcher)
    set_tests_properties(${T_NAME} PROPERTIES
      # Without regular-expression JIT, as the program runs (src/engine/windows_application.cpp):
      # with it, a pool thread that ran a match crashes as it ends, and the test hangs at exit.
      ENVIRONMENT "APPDATA=${test_home}/appdata;QT_QPA_PLATFORM=minimal;QT_ENABLE_REGEXP_JIT=0"
      ENVIRONMENT_MODIFICATION "LOCALAPPDATA=unset:;TIDEWELL_DEPLOYMENT=unset:"
      # The slowest takes 10 s under Wine with ctest -j4; the first of a run may wait as long
      # again for the prefix to be made.
      TIMEOUT 120
      LABELS "windows;${T_LABELS}")
    return()
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${test_home};XDG_DATA_HOME=${test_home}/share;XDG_CONFIG_HOME=${test_home}/config"
    ENVIRONMENT_MODIFICATION "APPDATA=unset:;LOCALAPPDATA=unset:;TIDEWELL_DEPLOYMENT=unset:"
    TIMEOUT 120
    LABELS "${T_LABELS}")
endfunction()
