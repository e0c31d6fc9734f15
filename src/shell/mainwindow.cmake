# The main window with its menus, toolbar, marquee and status bar; the company
# maintenance commands; reminders and the tray icon; configurable list views
# and the window the master lists share;
# tips, scratch pad, about box and the outside programs.
target_sources(korvana_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmmain.cpp ${CMAKE_CURRENT_LIST_DIR}/frmmain.h
  ${CMAKE_CURRENT_LIST_DIR}/windowopeners.cpp ${CMAKE_CURRENT_LIST_DIR}/windowopeners.h
  ${CMAKE_CURRENT_LIST_DIR}/toolbaricons.cpp ${CMAKE_CURRENT_LIST_DIR}/toolbaricons.h
  ${CMAKE_CURRENT_LIST_DIR}/maintenance.cpp ${CMAKE_CURRENT_LIST_DIR}/maintenance.h
  ${CMAKE_CURRENT_LIST_DIR}/scheduler.cpp ${CMAKE_CURRENT_LIST_DIR}/scheduler.h
  ${CMAKE_CURRENT_LIST_DIR}/frmscheduler.cpp ${CMAKE_CURRENT_LIST_DIR}/frmscheduler.h
  ${CMAKE_CURRENT_LIST_DIR}/listviews.cpp ${CMAKE_CURRENT_LIST_DIR}/listviews.h
  ${CMAKE_CURRENT_LIST_DIR}/masterlist.cpp ${CMAKE_CURRENT_LIST_DIR}/masterlist.h
  ${CMAKE_CURRENT_LIST_DIR}/frmconfiglistview.cpp ${CMAKE_CURRENT_LIST_DIR}/frmconfiglistview.h
  ${CMAKE_CURRENT_LIST_DIR}/tools.cpp ${CMAKE_CURRENT_LIST_DIR}/tools.h
  ${CMAKE_CURRENT_LIST_DIR}/frmtools.cpp ${CMAKE_CURRENT_LIST_DIR}/frmtools.h
)
target_link_libraries(korvana_shell PUBLIC korvana_core_ui korvana_posting)
