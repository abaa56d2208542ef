# The fixed styles of the arranged image, "Data/Arranged/Arranged.dat" and its label
# documents beside the executables: written at build time by make_arranged_styles
# (src/app/tools/), on Qt's offscreen platform, from data/arranged/styles.txt.

add_executable(make_arranged_styles ${CMAKE_SOURCE_DIR}/src/app/tools/MakeArrangedStyles.cpp)
ld_use_layer_view(make_arranged_styles document)
target_link_libraries(make_arranged_styles PRIVATE ld_document)

set(arranged_styles_source ${CMAKE_SOURCE_DIR}/data/arranged/styles.txt)
set(arranged_styles_catalogue ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Data/Arranged/Arranged.dat)
add_custom_command(
  OUTPUT ${arranged_styles_catalogue}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_arranged_styles>
          ${arranged_styles_source} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Data/Arranged
  DEPENDS make_arranged_styles ${arranged_styles_source}
  COMMENT "Writing the arranged image's fixed styles"
  VERBATIM)
add_custom_target(arranged_styles ALL DEPENDS ${arranged_styles_catalogue})
