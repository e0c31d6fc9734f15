# cmake -DSQLITE3=... -DOUT=file.sdb -DSQL="a.sql;b.sql" -P make_db.cmake
# Builds a database from SQL files into a temporary file and renames it into
# place, so an interrupted build never leaves half a template behind.
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
set(all "${OUT}.sql")
file(WRITE "${all}" "")
foreach(f IN LISTS SQL)
  file(READ "${f}" text)
  file(APPEND "${all}" "${text}\n")
endforeach()
execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" INPUT_FILE "${all}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(REMOVE "${all}")
if(NOT rc EQUAL 0)
  file(REMOVE "${tmp}")
  message(FATAL_ERROR "building ${OUT} failed: ${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
