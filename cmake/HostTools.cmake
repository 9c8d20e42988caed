# The build machine's tools for a cross build: this source tree configured again for the build
# machine with QUILLFEN_TOOLS_ONLY, which builds the runtime layer and make_manifest (and, with
# tests on, the X close helper of the end-to-end tests) and nothing that needs SDL. Its build type
# and flags are its own: the cross build's -O0 and unity settings do not reach it.
#
# Gives the imported executables quillfen_host_make_manifest and, with tests on,
# quillfen_host_xclose, usable in commands and in $<TARGET_FILE:...>.
include(ExternalProject)

set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
set(host_targets make_manifest)
set(host_products ${host_dir}/tools/make_manifest)
if(QUILLFEN_TESTS)
  list(APPEND host_targets e2e_xclose)
  list(APPEND host_products ${host_dir}/tests/e2e/e2e_xclose)
endif()
set(host_build_command ${CMAKE_COMMAND} --build <BINARY_DIR>)
foreach(target ${host_targets})
  list(APPEND host_build_command --target ${target})
endforeach()

ExternalProject_Add(quillfen_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  PREFIX ${host_dir}-steps
  # The cross compilers come from the toolchain file, which is not passed on, so the build
  # machine's compilers are found. The generator is the outer build's (ExternalProject's default),
  # and so is its make program. A unity build: a third of the compile on two cores.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DQUILLFEN_TOOLS_ONLY=ON -DQUILLFEN_TESTS=${QUILLFEN_TESTS} -DQUILLFEN_BENCH=OFF
  BUILD_COMMAND ${host_build_command}
  # Its own build decides what is out of date, so that a changed runtime source reaches the tool.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_products}
  INSTALL_COMMAND "")

add_executable(quillfen_host_make_manifest IMPORTED GLOBAL)
set_target_properties(quillfen_host_make_manifest PROPERTIES IMPORTED_LOCATION ${host_dir}/tools/make_manifest)
add_dependencies(quillfen_host_make_manifest quillfen_host_tools)
if(QUILLFEN_TESTS)
  add_executable(quillfen_host_xclose IMPORTED GLOBAL)
  set_target_properties(quillfen_host_xclose PROPERTIES IMPORTED_LOCATION ${host_dir}/tests/e2e/e2e_xclose)
  add_dependencies(quillfen_host_xclose quillfen_host_tools)
endif()
