# One static library per source folder ("layer"), and one test program per layer.
#
# The layer order is enforced by the compiler: a layer's sources are compiled against an
# include view of its own (build/include-views/<target>/) that holds only the folders of the
# layer itself and of the layers it depends on, directly or not. An #include of a higher or
# unrelated layer finds no file and fails the build. A folder's "internal/" subfolder is part
# of the layer's own view only: no other layer sees it.
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

set(LD_VIEWS_DIR ${CMAKE_BINARY_DIR}/include-views)

# ld_layer_target(<folder> <out-var>): the library target of a layer folder
# ("platform/core" -> ld_platform_core).
function(ld_layer_target folder out)
  string(REPLACE "/" "_" name ${folder})
  set(${out} ld_${name} PARENT_SCOPE)
endfunction()

# ld_make_view(<view-dir> <own-folder-or-empty> <root> <visible-folder>...): builds an include
# view of the folders below <root>. The own folder is linked whole; the others without
# their "internal/" subfolder. A layer folder inside another visible one (editor/properties
# inside editor) comes with its parent's link.
function(ld_make_view view own root)
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  set(folders ${ARGN})
  foreach(folder ${ARGN})
    foreach(other ${ARGN})
      string(FIND "${folder}" "${other}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM folders ${folder})
      endif()
    endforeach()
  endforeach()
  foreach(folder ${folders})
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(folder STREQUAL own OR NOT IS_DIRECTORY ${root}/${folder}/internal)
      file(CREATE_LINK ${root}/${folder} ${view}/${folder} SYMBOLIC)
    else()
      file(MAKE_DIRECTORY ${view}/${folder})
      file(GLOB entries RELATIVE ${root}/${folder} ${root}/${folder}/*)
      list(REMOVE_ITEM entries internal)
      foreach(entry ${entries})
        file(CREATE_LINK ${root}/${folder}/${entry} ${view}/${folder}/${entry} SYMBOLIC)
      endforeach()
    endif()
  endforeach()
endfunction()

# ld_add_layer(<folder> [DEPENDS <folder>...] [LIBS <target>...])
# <folder> is relative to src/ ("platform/core", "imaging").
function(ld_add_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  ld_layer_target(${folder} target)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/src/${folder}/internal/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/internal/*.h)
  set(deps)
  set(visible ${folder})
  foreach(dep ${ARG_DEPENDS})
    ld_layer_target(${dep} dep_target)
    get_property(dep_visible GLOBAL PROPERTY LD_VISIBLE_${dep_target})
    if(NOT dep_visible)
      message(FATAL_ERROR "layer ${folder} depends on ${dep}, which is not defined before it")
    endif()
    list(APPEND deps ${dep_target})
    list(APPEND visible ${dep_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY LD_VISIBLE_${target} ${visible})
  ld_make_view(${LD_VIEWS_DIR}/${target} ${folder} ${CMAKE_SOURCE_DIR}/src ${visible})

  # The Qt level of a layer: the highest of its own Qt libraries and of its dependencies'.
  ld_pch_level_of("${ARG_LIBS}" level)
  foreach(dep ${deps})
    get_property(dep_level GLOBAL PROPERTY LD_PCH_LEVEL_${dep})
    ld_pch_higher("${level}" "${dep_level}" level)
  endforeach()
  set_property(GLOBAL PROPERTY LD_PCH_LEVEL_${target} ${level})

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PRIVATE ${LD_VIEWS_DIR}/${target})
  target_link_libraries(${target} PUBLIC ${deps} ${ARG_LIBS})
  ld_precompile_headers(${target} "${level}")
endfunction()

# ld_add_group(<name> <folder>...): an interface library ld_<name> standing for several layers
# (ld_platform for every platform layer), visible together to the layers above.
function(ld_add_group name)
  set(targets)
  set(visible)
  set(level)
  foreach(folder ${ARGN})
    ld_layer_target(${folder} target)
    get_property(folder_visible GLOBAL PROPERTY LD_VISIBLE_${target})
    get_property(folder_level GLOBAL PROPERTY LD_PCH_LEVEL_${target})
    list(APPEND targets ${target})
    list(APPEND visible ${folder_visible})
    ld_pch_higher("${level}" "${folder_level}" level)
  endforeach()
  list(REMOVE_DUPLICATES visible)
  add_library(ld_${name} INTERFACE)
  target_link_libraries(ld_${name} INTERFACE ${targets})
  set_property(GLOBAL PROPERTY LD_VISIBLE_ld_${name} ${visible})
  set_property(GLOBAL PROPERTY LD_PCH_LEVEL_ld_${name} ${level})
  ld_make_view(${LD_VIEWS_DIR}/ld_${name} "" ${CMAKE_SOURCE_DIR}/src ${visible})
endfunction()

# ld_use_layer_view(<target> <folder>): compiles <target> (a test, fuzz or benchmark program)
# against the include view of the layer <folder>, which it links, and with the precompiled
# headers of that layer's Qt level.
function(ld_use_layer_view target folder)
  ld_layer_target(${folder} layer)
  target_include_directories(${target} PRIVATE ${LD_VIEWS_DIR}/${layer})
  get_property(level GLOBAL PROPERTY LD_PCH_LEVEL_${layer})
  ld_precompile_headers(${target} "${level}")
endfunction()

# ld_add_layer_tests(<folder> [SUBFOLDER <name>] [LABELS <label>...]): every tests/<folder>/*.cpp
# in one program, each test a CTest case with the labels, compiled against the layer's own view
# (and tests/ for the shared test support). With SUBFOLDER a program of its own
# (tests_<layer>_<name>) from the sub-folder's sources, for tests whose labels the layer's
# other tests do not carry.
function(ld_add_layer_tests folder)
  cmake_parse_arguments(ARG "" "SUBFOLDER" "LABELS" ${ARGN})
  set(source_dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  if(ARG_SUBFOLDER)
    set(source_dir ${source_dir}/${ARG_SUBFOLDER})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  ld_layer_target(${folder} layer)
  string(REGEX REPLACE "^ld_" "tests_" program ${layer})
  if(ARG_SUBFOLDER)
    set(program ${program}_${ARG_SUBFOLDER})
  endif()
  add_executable(${program} ${sources})
  ld_use_layer_view(${program} ${folder})
  # Tests that run files kept beside them (scripts) find them here.
  ld_define_where_used(${program} LD_TEST_SOURCE_DIR ${source_dir})
  target_link_libraries(${program} PRIVATE ${layer} ld_test_support)
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${program}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties})
endfunction()

# No source reaches another folder through "../": every include names its layer.
function(ld_check_no_parent_includes)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp
       ${CMAKE_SOURCE_DIR}/fuzz/*.h ${CMAKE_SOURCE_DIR}/fuzz/*.cpp
       ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} parent_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    if(parent_includes)
      message(FATAL_ERROR "${file} includes through \"../\": ${parent_includes}")
    endif()
  endforeach()
endfunction()
