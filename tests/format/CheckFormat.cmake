# Fails, naming the files, when clang-format with STYLE would change any C or C++ source under
# SOURCE_DIR's FOLDERS (separated by commas). Fix with clang-format -i FILE, or
# bash scripts/format.sh for the whole tree.
string(REPLACE "," ";" folders "${FOLDERS}")
set(sources)
foreach(folder ${folders})
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.hpp
    ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.c)
  list(APPEND sources ${found})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR} (${FOLDERS})")
endif()
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --style=file:${STYLE} --dry-run --Werror --ferror-limit=1 ${sources}
  RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" files "${report}")
  list(JOIN files "\n" files)
  message(FATAL_ERROR "clang-format would change:\n${files}\nRun bash scripts/format.sh (or "
    "clang-format -i on these files).")
endif()
