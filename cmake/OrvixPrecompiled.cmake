# Precompiled headers: the standard library, Qt and GoogleTest are most of
# what every translation unit parses; parsing them once per target saves
# much of an unoptimised build. Off by default: with optimisation, GCC 12
# reports the optimiser's warnings inside precompiled system headers as the
# project's own (array bounds in std::string), which -Werror turns into
# errors. The core-only and cross builds never use them, so they still prove
# that each header includes what it uses.
option(ORVIX_PRECOMPILED_HEADERS "Precompile the common system headers of each target" OFF)

set(ORVIX_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstring> <functional>
    <map> <memory> <optional> <span> <string> <string_view> <utility> <vector>)
set(ORVIX_PCH_QT <QtCore/QObject> <QtCore/QString> <QtCore/QTimer> <QtGui/QImage>
    <QtGui/QPainter> <QtGui/QMouseEvent> <QtWidgets/QApplication> <QtWidgets/QWidget>)
set(ORVIX_PCH_TEST <gtest/gtest.h>)

# orvix_precompile(TARGET [QT] [TEST]): a target of a few sources gains
# little and pays the header's own build, so only bigger ones get it.
function(orvix_precompile target)
  cmake_parse_arguments(P "QT;TEST" "" "" ${ARGN})
  if(NOT ORVIX_PRECOMPILED_HEADERS OR ORVIX_CORE_ONLY OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS 4)
    return()
  endif()
  set(headers ${ORVIX_PCH_STD})
  if(P_QT)
    list(APPEND headers ${ORVIX_PCH_QT})
  endif()
  if(P_TEST)
    list(APPEND headers ${ORVIX_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
