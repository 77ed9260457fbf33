# Fails when a game folder includes one that it must not know, or loads a scene itself. The arena
# and the Bodies reach the HUD only through MatchView, which keeps them free of include loops with
# it.
# cmake -DROOT=<source folder> -P include_rules.cmake
# The platform layers implement the engine's services and know neither the game nor the app that
# puts it together (the browser's app lives in app/web, beside the window's).
set(rules "src/match>src/hud" "platform>app" "platform>src")
set(broken "")
foreach(rule IN LISTS rules)
  string(REPLACE ">" ";" pair "${rule}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(GLOB_RECURSE sources "${ROOT}/${from}/*.h" "${ROOT}/${from}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${to}/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      list(APPEND broken "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
# The build holds the layering of the engine's modules and the layers by giving each target only
# the include folders it may use. A path from the including file's own folder, with "..", or from
# the file system's root would walk around that: in the layered code every include of our own
# names its path from the source root.
foreach(layer IN ITEMS engine src platform app)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "[\"<][^\">]*\\.\\." OR line MATCHES "[\"<]/"
         OR (line MATCHES "\"" AND NOT line MATCHES "\"(engine|src|platform|app)/"))
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        list(APPEND broken "${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
# One place decides every change of screen: the game loads scenes only in its screen flow; every
# other part of it asks the flow.
file(GLOB_RECURSE sources "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
list(REMOVE_ITEM sources "${ROOT}/src/flow/ScreenFlow.cpp")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "LoadScene")
  if(lines)
    file(RELATIVE_PATH name "${ROOT}" "${source}")
    list(APPEND broken "${name}: loads a scene outside the screen flow (src/flow)")
  endif()
endforeach()
if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "against the layering:\n  ${text}")
endif()
