korvana_test(mainwindow_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mainwindow_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/mainwindow_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/mainwindow_test.cpp ${CMAKE_CURRENT_LIST_DIR}/maintenance_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scheduler_test.cpp ${CMAKE_CURRENT_LIST_DIR}/listviews_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tools_test.cpp
  LIBS korvana_shell)
add_dependencies(mainwindow_tests korvana_shell_files)
