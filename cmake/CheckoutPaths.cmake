# Absolute paths of the checkout stay off the command lines of the objects that do not
# need them. ccache makes the paths of files inside the checkout relative, but not the
# values of definitions: an object whose command line defines a path of this checkout
# is compiled anew in every other one (see docs/ARCHITECTURE.md, "Configurations").

# ld_define_where_used(<target> <macro> <path>): defines <macro> as the string <path> for
# those sources of <target> that name it (read when configuring: a source that starts to
# use it needs a new configure run, `cmake build/<configuration>`).
function(ld_define_where_used target macro path)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    file(STRINGS ${source} uses REGEX "${macro}" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS "${macro}=\"${path}\"")
    endif()
  endforeach()
endfunction()

# Qt's test library without the folders of the consuming target that Qt6::Test defines
# for QFINDTESTDATA (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR), which no test uses.
add_library(ld_qt_test INTERFACE)
target_include_directories(ld_qt_test SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(ld_qt_test INTERFACE QT_TESTLIB_LIB)
target_link_libraries(ld_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
