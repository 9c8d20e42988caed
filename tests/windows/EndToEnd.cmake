# The Windows game folder played under Wine on Xvfb by the end-to-end cases of tests/e2e, driven
# by programs of the build machine: Python, and the manifest tool and xclose of the host build
# (cmake/HostTools.cmake).
# Found on the build machine: the toolchain file never searches the target's root for programs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(QUILLFEN_WINE64 wine64 HINTS /usr/lib/wine REQUIRED)

# The case under Wine; further arguments go to the case.
function(add_wine_e2e_case case)
  add_test(NAME windows.e2e.${case}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/e2e/run_e2e.py ${case}
      --game ${QUILLFEN_OUTPUT_DIR} --xclose $<TARGET_FILE:quillfen_host_xclose>
      --manifest-tool $<TARGET_FILE:quillfen_host_make_manifest> --wine ${QUILLFEN_WINE64} ${ARGN})
  set_tests_properties(windows.e2e.${case} PROPERTIES LABELS "e2e;windows" TIMEOUT 300)
endfunction()

# One prefix for these cases, made by the first: a case ends its server, so the next one's Wine
# starts afresh on that case's display. The cases take turns (RESOURCE_LOCK).
foreach(case game_is_played_through starts_from_a_folder_named_in_japanese)
  add_wine_e2e_case(${case} --wine-prefix ${CMAKE_BINARY_DIR}/wine-e2e-prefix)
  set_tests_properties(windows.e2e.${case} PROPERTIES RESOURCE_LOCK wine-e2e-prefix)
endforeach()
# This one makes a prefix of its own, which has never seen the machine's fonts.
add_wine_e2e_case(story_text_from_another_working_folder)
