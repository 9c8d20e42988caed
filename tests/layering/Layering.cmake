# Fails when a source under one of FOLDERS (a ;-list, relative to SOURCE_DIR) crosses a floor.
# RULES picks the floor:
#   display  the display layer or the program reaches the native module on its own: includes its
#            C interface (native/...) or the table (NativeApi.hpp), names one of the entry points
#            or handle types of API, or calls the table (native(), nativeInstalled, installNative);
#   media    the media layer names the display layer (openfl::, an openfl/ or app/ include) or
#            one of the program's classes or namespaces, read from the headers in APP_DIR;
#   runtime  the runtime includes a header of a layer above it.
# Comments are not read. Usage:
#   cmake -DRULES=<rules> -DSOURCE_DIR=<dir> -DFOLDERS=<a;b> -DAPI=<api.h> -DAPP_DIR=<dir> -P Layering.cmake

# The file's lines as a list, with the characters that CMake's lists treat specially (; \ [ ])
# replaced, so that one element is one line.
function(read_lines path out)
  file(READ ${path} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The first group of every line of the file that matches the pattern.
function(read_names path pattern out)
  read_lines(${path} lines)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${${out}} ${names} PARENT_SCOPE)
endfunction()

function(word_rule names out)
  list(REMOVE_DUPLICATES names)
  string(JOIN "|" alternatives ${names})
  set(${out} "(^|[^A-Za-z0-9_])(${alternatives})([^A-Za-z0-9_]|$)" PARENT_SCOPE)
endfunction()

if(RULES STREQUAL "display")
  set(entry_points "")
  read_names(${API} "^[ \t]*X\\([^,]+, *(lime_[a-z0-9_]+)," entry_points)
  set(handles "")
  read_names(${API} "^typedef struct (lime_[a-z0-9_]+) lime_[a-z0-9_]+," handles)
  list(LENGTH entry_points count)
  list(LENGTH handles handle_count)
  if(count EQUAL 0 OR handle_count EQUAL 0)
    message(FATAL_ERROR "no entry point or handle type read from ${API}")
  endif()
  word_rule("${entry_points};${handles}" named)
  set(rules
    "#[ \t]*include[ \t]*[\"<](native/|[^\">]*NativeApi\\.hpp)"
    "${named}"
    "(^|[^A-Za-z0-9_.>])(native|nativeInstalled|installNative)[ \t]*\\(")
  set(what "reach the native module past the media layer (lime::)")
elseif(RULES STREQUAL "media")
  set(game "")
  file(GLOB headers ${APP_DIR}/*.hpp)
  foreach(header IN LISTS headers)
    read_lines(${header} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^(class|struct|namespace) ([A-Za-z_][A-Za-z0-9_]*)[ \t]*(final[ \t]*)?({|:[^:]|$)")
        list(APPEND game ${CMAKE_MATCH_2})
      endif()
    endforeach()
  endforeach()
  if(NOT game)
    message(FATAL_ERROR "no class of the program read from ${APP_DIR}")
  endif()
  word_rule("${game}" named)
  set(rules
    "#[ \t]*include[ \t]*[\"<](openfl|app)/"
    "(^|[^A-Za-z0-9_])openfl::"
    "${named}")
  set(what "name the display layer or the program from the media layer")
elseif(RULES STREQUAL "runtime")
  set(rules "#[ \t]*include[ \t]*[\"<](lime|openfl|app|native)/")
  set(what "include a layer above the runtime")
else()
  message(FATAL_ERROR "RULES is display, media or runtime, not '${RULES}'")
endif()

set(found "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(source IN LISTS sources)
    read_lines(${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      string(REGEX REPLACE "//.*$" "" code "${line}")
      foreach(rule IN LISTS rules)
        if(code MATCHES "${rule}")
          string(APPEND found "${source}:${number}: ${line}\n")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "These lines ${what}:\n${found}")
endif()
message(STATUS "${FOLDERS}: no line crosses the floor (${RULES})")
