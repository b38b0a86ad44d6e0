# Helpers for the project's targets.
include(GoogleTest)

# qv_test_suite(<name> DIR <dir> [PATTERN <glob>] [EXCLUDE <regex>] LIBS <libs...>): one test
# program made of every *_test.cpp (or <glob>) in <dir>, less the files matching <regex>.
function(qv_test_suite name)
  cmake_parse_arguments(ARG "" "DIR;PATTERN;EXCLUDE" "LIBS" ${ARGN})
  if(NOT ARG_PATTERN)
    set(ARG_PATTERN "*_test.cpp")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${ARG_DIR}/${ARG_PATTERN}")
  if(srcs AND ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_test_support qv_test_main GTest::gtest GTest::gmock qv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    # One variable only: gtest_discover_tests hands the discovered tests the first entry of a list.
    # The test main sets QT_QPA_PLATFORM=offscreen (for the programs the tests start too).
    PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${QV_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endfunction()

# qv_display_test(<name> SOURCES <srcs...> LIBS <libs...> LSAN <file> [ENV <VAR=value...>]): a
# test program that opens real windows, run on Qt's xcb platform under a virtual X server (left out
# without xvfb-run); <file> lists the leaks of system libraries LeakSanitizer is told to ignore, and
# ENV adds to the program's environment.
function(qv_display_test name)
  cmake_parse_arguments(ARG "" "LSAN" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qv_test_support qv_platform qv_widgets_test_main GTest::gtest Qt6::Widgets
    Qt6::Gui Qt6::Test ${ARG_LIBS} qv_warnings)
  find_program(QV_XVFB_RUN xvfb-run)
  if(QV_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${QV_XVFB_RUN} -a -s "-screen 0 800x1000x24" $<TARGET_FILE:${name}>)
    set(env "QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${ARG_LSAN}:print_suppressions=0")
    list(APPEND env ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120 ENVIRONMENT "${env}")
  else()
    message(WARNING "xvfb-run not found (scripts/deps installs xvfb): ${name} is left out")
  endif()
endfunction()
