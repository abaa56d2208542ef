# Precompiled Qt and standard headers, one set for each Qt level a target builds on:
# "core" (Qt Core), "gui" (and Qt Gui) and "widgets" (and Qt Widgets). Only Qt and
# standard headers go in, never our own, so the include views of our folders stay as
# they are; and a target is given only the Qt headers of the libraries it links.
#
# The first target of a level compiles its set; every later one of that level reuses
# it (REUSE_FROM). A precompiled header holds the macros it was compiled with, so a
# reusing target must define at least those: the first target of a level is the lowest
# layer of it, and every target above links what that layer links. GCC refuses a
# header that does not fit (-Winvalid-pch, an error with -Werror) rather than passing
# over it unseen.

set(LD_PCH_core
    <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <functional> <limits> <map> <memory>
    <mutex> <optional> <string> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QScopeGuard> <QString> <QStringList> <QtEndian>)
set(LD_PCH_gui ${LD_PCH_core}
    <QColor> <QFont> <QGuiApplication> <QImage> <QPainter> <QPainterPath> <QRegion>)
set(LD_PCH_widgets ${LD_PCH_gui}
    <QApplication> <QEvent> <QKeyEvent> <QMouseEvent> <QPointer> <QWidget>)

# Clang stamps a precompiled header with the time it was made, which ccache cannot reuse.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Xclang -fno-pch-timestamp)
endif()

# ld_pch_level_of(<libraries> <out-var>): the Qt level that linking <libraries> brings
# (empty without Qt).
function(ld_pch_level_of libraries out)
  set(level)
  if(Qt6::Core IN_LIST libraries)
    set(level core)
  endif()
  if(Qt6::Gui IN_LIST libraries)
    set(level gui)
  endif()
  if(Qt6::Widgets IN_LIST libraries)
    set(level widgets)
  endif()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

# ld_pch_higher(<level-a> <level-b> <out-var>): the higher of two levels (either may be empty).
function(ld_pch_higher a b out)
  set(order "" core gui widgets)
  list(FIND order "${a}" ia)
  list(FIND order "${b}" ib)
  if(ia GREATER ib)
    set(${out} "${a}" PARENT_SCOPE)
  else()
    set(${out} "${b}" PARENT_SCOPE)
  endif()
endfunction()

# ld_precompile_headers(<target> <level>): compiles <target> with the precompiled headers
# of <level>; nothing for an empty level.
function(ld_precompile_headers target level)
  if(NOT level)
    return()
  endif()
  get_property(first GLOBAL PROPERTY LD_PCH_FIRST_${level})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${LD_PCH_${level}})
    set_property(GLOBAL PROPERTY LD_PCH_FIRST_${level} ${target})
  endif()
endfunction()
