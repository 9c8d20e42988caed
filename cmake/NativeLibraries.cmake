# The native module's libraries, one INTERFACE target each (quillfen_lib_sdl2, _jpeg, _png,
# _vorbisfile, _vorbisenc, _freetype, and _fontconfig on Linux): Debian's packages through
# pkg-config on Linux; for Windows, static builds from Debian's source packages, made once per
# machine by scripts/windows-deps.sh and found in its prefix.
set(quillfen_native_libs sdl2 jpeg png vorbisfile vorbisenc freetype)
foreach(lib ${quillfen_native_libs})
  add_library(quillfen_lib_${lib} INTERFACE)
endforeach()

# A shipped program keeps its debug information and symbols beside the build, not in the game
# folder (61 MB of the 63 MB of quillfen.exe at RelWithDebInfo, 32 of the 33 MB of quillfen on
# Linux): split into debug/NAME.debug, linked back by name. On by default for Windows; on Linux the
# release folders ask for it (scripts/build-release.sh), and the other builds keep theirs inside,
# where the sanitizers' symbolizer finds it.
option(QUILLFEN_SPLIT_DEBUG "Keep the programs' debug information in debug/, out of the game folder" ${WIN32})
function(quillfen_split_debug_info target)
  if(NOT QUILLFEN_SPLIT_DEBUG OR NOT CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    return()
  endif()
  set(debug_file ${CMAKE_BINARY_DIR}/debug/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debug
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  add_library(quillfen_lib_fontconfig INTERFACE)
  foreach(lib ${quillfen_native_libs} fontconfig)
    string(TOUPPER ${lib} pkg)
    target_link_libraries(quillfen_lib_${lib} INTERFACE PkgConfig::${pkg})
  endforeach()
  return()
endif()

execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-deps.sh ${CMAKE_TOOLCHAIN_FILE}
  OUTPUT_VARIABLE quillfen_deps_out RESULT_VARIABLE quillfen_deps_result)
if(NOT quillfen_deps_result EQUAL 0)
  message(FATAL_ERROR "The Windows libraries could not be built (scripts/windows-deps.sh, above)")
endif()
string(STRIP "${quillfen_deps_out}" quillfen_deps_out)
string(REGEX REPLACE ".*\n" "" QUILLFEN_WINDOWS_DEPS "${quillfen_deps_out}")
message(STATUS "Windows libraries: ${QUILLFEN_WINDOWS_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH ${QUILLFEN_WINDOWS_DEPS})

find_package(SDL2 CONFIG REQUIRED)
find_package(libjpeg-turbo CONFIG REQUIRED)
find_package(Vorbis CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
# zlib's static archive by name: Debian's mingw-w64 package also has the DLL's import library.
set(quillfen_zlib /usr/x86_64-w64-mingw32/lib/libz.a)
target_link_libraries(quillfen_lib_sdl2 INTERFACE SDL2::SDL2-static)
target_link_libraries(quillfen_lib_jpeg INTERFACE libjpeg-turbo::jpeg-static)
target_include_directories(quillfen_lib_png SYSTEM INTERFACE ${QUILLFEN_WINDOWS_DEPS}/include)
target_link_libraries(quillfen_lib_png INTERFACE ${QUILLFEN_WINDOWS_DEPS}/lib/libpng16.a ${quillfen_zlib})
target_link_libraries(quillfen_lib_vorbisfile INTERFACE Vorbis::vorbisfile)
target_link_libraries(quillfen_lib_vorbisenc INTERFACE Vorbis::vorbisenc)
target_link_libraries(quillfen_lib_freetype INTERFACE freetype)

