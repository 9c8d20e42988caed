# Fails when a source under one of FOLDERS (a ;-list, relative to SOURCE_DIR) reaches the native
# module on its own: includes its C interface (native/...) or the table (NativeApi.hpp), names
# one of the entry points listed in API (LIME_NATIVE_API), or calls the table (native(),
# nativeInstalled, installNative). Only the media layer may do that.
# Usage: cmake -DSOURCE_DIR=<dir> -DFOLDERS=<a;b> -DAPI=<api.h> -P NativeBoundary.cmake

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

read_lines(${API} api_lines)
set(entry_points "")
foreach(line IN LISTS api_lines)
  if(line MATCHES "^[ \t]*X\\([^,]+, *(lime_[a-z0-9_]+),")
    list(APPEND entry_points ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH entry_points count)
if(count EQUAL 0)
  message(FATAL_ERROR "no entry point read from ${API}")
endif()
string(JOIN "|" entry_regex ${entry_points})

set(rules
  "#[ \t]*include[ \t]*[\"<](native/|[^\">]*NativeApi\\.hpp)"
  "(^|[^A-Za-z0-9_])(${entry_regex})([^A-Za-z0-9_]|$)"
  "(^|[^A-Za-z0-9_.>])(native|nativeInstalled|installNative)[ \t]*\\(")
set(found "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(source IN LISTS sources)
    read_lines(${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      foreach(rule IN LISTS rules)
        if(line MATCHES "${rule}")
          string(APPEND found "${source}:${number}: ${line}\n")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "These lines reach the native module past the media layer (lime::):\n${found}")
endif()
message(STATUS "${FOLDERS}: nothing reaches the native module (${count} entry points checked)")
