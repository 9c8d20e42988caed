# Lays the shipped content into the game output folder: the repository's assets/ folder (when
# there is one) and the game font from the Debian font package.
# Usage: cmake -DSOURCE_DIR=<repo> -DOUTPUT_DIR=<game folder> -DFONT=<font file>
#   [-DLIBRARY_LICENSES=<folder>] -P CopyContent.cmake
if(EXISTS "${SOURCE_DIR}/assets")
  file(COPY "${SOURCE_DIR}/assets/" DESTINATION "${OUTPUT_DIR}/assets")
endif()
if(NOT EXISTS "${FONT}")
  message(FATAL_ERROR "The game font ${FONT} is missing: install fonts-ipafont-mincho (scripts/setup.sh).")
endif()
file(MAKE_DIRECTORY "${OUTPUT_DIR}/assets/font")
file(COPY_FILE "${FONT}" "${OUTPUT_DIR}/assets/font/Hannari.otf" ONLY_IF_DIFFERENT)
# The font's licence travels with it, outside assets/ so that the manifest does not list it.
file(COPY "${SOURCE_DIR}/licenses/IPA-Font-License-1.0.txt" DESTINATION "${OUTPUT_DIR}/licenses")
# The licences of the libraries linked into the program and its module, where they ship with it.
if(LIBRARY_LICENSES)
  file(GLOB licenses "${LIBRARY_LICENSES}/*.txt")
  file(COPY ${licenses} DESTINATION "${OUTPUT_DIR}/licenses")
endif()
