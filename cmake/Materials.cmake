# The material the program ships (illustrations, backgrounds, templates and their
# catalogues below "Data/" beside the executables): drawn at build time by make_materials
# (src/app/tools/MakeMaterials.cpp and src/app/tools/materials/), on Qt's offscreen
# platform, from the sources of data/materials/ (their formats are described in
# data/materials/README.md).

file(GLOB materials_tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/tools/materials/*.cpp)
add_executable(make_materials ${CMAKE_SOURCE_DIR}/src/app/tools/MakeMaterials.cpp ${materials_tool_sources})
ld_use_layer_view(make_materials document)
# The tool's own units, seen by their path from src/ beside the document layer's view.
ld_make_view(${LD_VIEWS_DIR}/make_materials app/tools/materials ${CMAKE_SOURCE_DIR}/src app/tools/materials)
target_include_directories(make_materials PRIVATE ${LD_VIEWS_DIR}/make_materials)
target_link_libraries(make_materials PRIVATE ld_document)

set(materials_source_dir ${CMAKE_SOURCE_DIR}/data/materials)
file(GLOB_RECURSE materials_sources CONFIGURE_DEPENDS ${materials_source_dir}/*)
set(materials_stamp ${CMAKE_BINARY_DIR}/materials.stamp)
add_custom_command(
  OUTPUT ${materials_stamp}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_materials>
          ${materials_source_dir} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  COMMAND ${CMAKE_COMMAND} -E touch ${materials_stamp}
  DEPENDS make_materials ${materials_sources}
  COMMENT "Drawing the program's materials"
  VERBATIM)
add_custom_target(materials ALL DEPENDS ${materials_stamp})
