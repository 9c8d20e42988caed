# GoogleTest for the cross build, compiled from Debian's sources (package googletest) with the
# same toolchain, and the runner that starts the test programs under Wine in the build's prefix.
set(QUILLFEN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${QUILLFEN_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${QUILLFEN_GOOGLETEST_SOURCE}: install googletest (scripts/setup.sh).")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUILLFEN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()

set(QUILLFEN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(QUILLFEN_WINE_RUN bash ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${QUILLFEN_WINE_PREFIX})

# One CTest entry per test program (a Wine start costs more than a test case); all share the
# wineserver that the fixture starts.
function(quillfen_wine_test target)
  # GoogleTest's headers cost more than most test files: read once per program.
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  add_test(NAME windows.${target} COMMAND ${QUILLFEN_WINE_RUN} $<TARGET_FILE:${target}> ${ARGN})
  set_tests_properties(windows.${target} PROPERTIES LABELS windows FIXTURES_REQUIRED wine TIMEOUT 300)
endfunction()

add_test(NAME windows.wine_start COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${QUILLFEN_WINE_PREFIX} --start)
add_test(NAME windows.wine_stop COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${QUILLFEN_WINE_PREFIX} --stop)
set_tests_properties(windows.wine_start PROPERTIES FIXTURES_SETUP wine LABELS windows TIMEOUT 120)
set_tests_properties(windows.wine_stop PROPERTIES FIXTURES_CLEANUP wine LABELS windows)
