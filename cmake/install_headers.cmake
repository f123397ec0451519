# Installs the headers of the exchange library, run by `cmake --install`. The umbrella header
# DIMLINE_UMBRELLA_HEADER (a path below DIMLINE_SOURCE_DIR) becomes <dimline/exchange.h>; each
# header it includes is public and keeps its path below include/dimline/; the headers those need
# in turn are the library's own and go below include/dimline/detail/. Every #include "..." of the
# project's headers is rewritten to the installed name, so that a consumer needs no include
# folder beyond the prefix's include/ and none of the project's folder names leaks into its own.
cmake_minimum_required(VERSION 3.25)

function(dimline_header_includes file out)
  file(STRINGS "${DIMLINE_SOURCE_DIR}/${file}" lines REGEX "^#include \"[^\"]+\"")
  set(result)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
    list(APPEND result "${name}")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Where each header goes, below include/.
dimline_header_includes("${DIMLINE_UMBRELLA_HEADER}" public)
set(installed_name_${DIMLINE_UMBRELLA_HEADER} "dimline/exchange.h")
set(headers "${DIMLINE_UMBRELLA_HEADER}")
foreach(header IN LISTS public)
  set(installed_name_${header} "dimline/${header}")
  list(APPEND headers "${header}")
endforeach()
set(pending ${headers})
while(pending)
  list(POP_FRONT pending header)
  if(NOT EXISTS "${DIMLINE_SOURCE_DIR}/${header}")
    message(FATAL_ERROR "install_headers: ${header} is included but not found")
  endif()
  dimline_header_includes("${header}" included)
  foreach(name IN LISTS included)
    if(NOT DEFINED installed_name_${name})
      set(installed_name_${name} "dimline/detail/${name}")
      list(APPEND headers "${name}")
      list(APPEND pending "${name}")
    endif()
  endforeach()
endwhile()

file(REMOVE_RECURSE "${DIMLINE_HEADER_STAGE}")
foreach(header IN LISTS headers)
  file(READ "${DIMLINE_SOURCE_DIR}/${header}" text)
  dimline_header_includes("${header}" included)
  foreach(name IN LISTS included)
    string(REPLACE "#include \"${name}\"" "#include <${installed_name_${name}}>" text "${text}")
  endforeach()
  file(WRITE "${DIMLINE_HEADER_STAGE}/${installed_name_${header}}" "${text}")
endforeach()
file(INSTALL "${DIMLINE_HEADER_STAGE}/dimline" DESTINATION "${CMAKE_INSTALL_PREFIX}/${DIMLINE_INCLUDE_DIR}")
