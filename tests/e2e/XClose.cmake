# e2e_xclose sends WM_DELETE_WINDOW as a window manager does. It runs on the machine that runs
# the tests, so a cross build gets it from its build machine's tools (cmake/HostTools.cmake).
find_package(X11 REQUIRED)
add_executable(e2e_xclose ${CMAKE_CURRENT_LIST_DIR}/xclose.c)
target_link_libraries(e2e_xclose PRIVATE X11::X11)
set_target_properties(e2e_xclose PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)
target_compile_options(e2e_xclose PRIVATE -Wall -Wextra)
