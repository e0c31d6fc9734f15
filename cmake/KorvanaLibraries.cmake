# The two kinds of library every subsystem folder makes (see README.md, "For
# developers"):
#   <sub>/     korvana_<sub>     logic: Qt Core and Sql, Gui where it draws, never Widgets
#   <sub>/ui/  korvana_<sub>_ui  windows
# A logic library is made with korvana_logic_library, which marks it; after
# every target is known, korvana_check_logic_libraries stops the configure
# step when a marked target reaches Qt6::Widgets (or Qt6::PrintSupport, which
# brings Widgets along) through what it links, however indirectly.

function(korvana_logic_library name)
  add_library(${name} STATIC ${ARGN})
  korvana_mark_logic(${name})
endfunction()

function(korvana_ui_library name)
  add_library(${name} STATIC ${ARGN})
endfunction()

# Marks a target (a library, a test or a benchmark program) as one that must
# build and link without the widgets.
function(korvana_mark_logic name)
  set_property(TARGET ${name} PROPERTY KORVANA_LOGIC TRUE)
  set_property(GLOBAL APPEND PROPERTY KORVANA_LOGIC_TARGETS ${name})
endfunction()

set(KORVANA_WIDGET_TARGETS Qt6::Widgets Qt6::PrintSupport Qt::Widgets Qt::PrintSupport)

# The targets named in a link list, generator expressions opened up.
function(_korvana_linked_targets out)
  set(found "")
  foreach(item IN LISTS ARGN)
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" words "${item}")
    foreach(w IN LISTS words)
      if(TARGET ${w})
        list(APPEND found ${w})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets `out` to the chain of targets from `target` to a widget target, empty
# when there is none. `seen` carries the targets already walked.
function(_korvana_widget_path target out)
  get_property(walked GLOBAL PROPERTY _KORVANA_WALKED)
  if(target IN_LIST walked)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _KORVANA_WALKED ${target})
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  if(target IN_LIST KORVANA_WIDGET_TARGETS)
    set(${out} ${target} PARENT_SCOPE)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  set(links "")
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  _korvana_linked_targets(next ${links})
  foreach(n IN LISTS next)
    _korvana_widget_path(${n} path)
    if(path)
      set(${out} ${target} ${path} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(korvana_check_logic_libraries)
  foreach(w IN ITEMS Qt6::Widgets Qt6::PrintSupport)
    if(NOT TARGET ${w})
      message(FATAL_ERROR "The check of the logic libraries needs ${w} to be found first.")
    endif()
  endforeach()
  get_property(logic GLOBAL PROPERTY KORVANA_LOGIC_TARGETS)
  set(faults "")
  foreach(t IN LISTS logic)
    set_property(GLOBAL PROPERTY _KORVANA_WALKED "")
    _korvana_widget_path(${t} path)
    if(path)
      list(JOIN path " -> " chain)
      string(APPEND faults "\n  ${chain}")
    endif()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Logic targets must not link the widgets; these reach them:${faults}\n"
                        "Move the window code to the folder's ui/ library, or link the ui library from a ui target.")
  endif()
endfunction()
