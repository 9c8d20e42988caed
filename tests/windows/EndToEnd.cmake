# The Windows game folder played under Wine on Xvfb by the end-to-end cases of tests/e2e, driven
# by programs of the build machine: Python, xclose built here with the machine's compiler, and the
# manifest tool given as QUILLFEN_HOST_MAKE_MANIFEST; without that tool the cases are left out.
set(QUILLFEN_HOST_MAKE_MANIFEST "" CACHE FILEPATH "make_manifest built for the build machine")
if(QUILLFEN_HOST_MAKE_MANIFEST)
  # Found on the build machine: the toolchain file never searches the target's root for programs.
  find_program(QUILLFEN_HOST_PYTHON3 python3 REQUIRED)
  find_program(QUILLFEN_HOST_CC NAMES cc gcc REQUIRED)
  find_program(QUILLFEN_WINE64 wine64 HINTS /usr/lib/wine REQUIRED)

  # The close request as a window manager sends it (WM_DELETE_WINDOW), the one the Linux cases use.
  set(xclose ${CMAKE_CURRENT_BINARY_DIR}/xclose)
  set(xclose_source ${PROJECT_SOURCE_DIR}/tests/e2e/xclose.c)
  add_custom_command(OUTPUT ${xclose}
    COMMAND ${QUILLFEN_HOST_CC} -Wall -Wextra -O1 -o ${xclose} ${xclose_source} -lX11
    DEPENDS ${xclose_source} COMMENT "Building xclose for the build machine")
  add_custom_target(windows_e2e_xclose ALL DEPENDS ${xclose})

  # One prefix for these cases, made by the first: a case ends its server, so the next one's Wine
  # starts afresh on that case's display. The cases take turns (RESOURCE_LOCK).
  foreach(case game_is_played_through starts_from_a_folder_named_in_japanese)
    add_test(NAME windows.e2e.${case}
      COMMAND ${QUILLFEN_HOST_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/e2e/run_e2e.py ${case}
        --game ${QUILLFEN_OUTPUT_DIR} --xclose ${xclose} --manifest-tool ${QUILLFEN_HOST_MAKE_MANIFEST}
        --wine ${QUILLFEN_WINE64} --wine-prefix ${CMAKE_BINARY_DIR}/wine-e2e-prefix)
    set_tests_properties(windows.e2e.${case} PROPERTIES LABELS "e2e;windows" RESOURCE_LOCK wine-e2e-prefix
      TIMEOUT 300)
  endforeach()
endif()
