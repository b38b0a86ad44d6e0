# Helpers for the project's targets.
include(GoogleTest)

# qv_test_suite(<name> DIR <dir> LIBS <libs...>): one test program made of every *_test.cpp in <dir>.
function(qv_test_suite name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${ARG_DIR}/*_test.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_test_support qv_test_main GTest::gtest GTest::gmock qv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_SOURCE_DIR=${QV_SOURCE_DIR}")
endfunction()
