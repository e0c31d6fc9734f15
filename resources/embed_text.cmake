# cmake -DIN=file.sql -DOUT=file.h -DNAME=kName -P embed_text.cmake
# Writes a header holding the text of IN as one C++ raw string named NAME, so
# the program carries the very SQL the template database is built from.
file(READ "${IN}" text)
get_filename_component(source "${IN}" NAME)
set(content "// Generated from ${source} at build time; do not edit.\n#pragma once\ninline constexpr char ${NAME}[] = R\"korvana_sql(${text})korvana_sql\";\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
