# Include folders that keep the layers' floors one way. Sources include one another from the
# source tree's root ("lime/graphics/Image.hpp"), but exporting src/ itself would let any layer
# include any header, the native module's C interface among them. Each layer instead exports a
# folder of its own in the build tree that holds only a link named after it (<layer>/<layer> ->
# src/<layer>), so a target reaches exactly the layers it links. The native C interface has a
# target of its own, quillfen_native_api, which only the media layer and the native module link.
set(QUILLFEN_LAYER_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)

# Makes <target> export src/<layer> as "<layer>/..." to itself and to what links it.
function(quillfen_layer_includes target layer)
  set(root ${QUILLFEN_LAYER_INCLUDE_DIR}/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

add_library(quillfen_native_api INTERFACE)
set(QUILLFEN_NATIVE_API_ROOT ${QUILLFEN_LAYER_INCLUDE_DIR}/native_api)
file(MAKE_DIRECTORY ${QUILLFEN_NATIVE_API_ROOT}/native)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/native/api.h ${QUILLFEN_NATIVE_API_ROOT}/native/api.h SYMBOLIC)
target_include_directories(quillfen_native_api INTERFACE ${QUILLFEN_NATIVE_API_ROOT})
