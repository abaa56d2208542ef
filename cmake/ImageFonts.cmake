# The glyph pictures of the image fonts the program ships, "Data/Font/<font>/<glyph>.bmp"
# beside the executables: drawn at build time by make_image_fonts (src/app/tools/), on
# Qt's offscreen platform, from the font descriptions of data/fonts/ImageFonts.txt.

add_executable(make_image_fonts ${CMAKE_SOURCE_DIR}/src/app/tools/MakeImageFonts.cpp)
ld_use_layer_view(make_image_fonts platform)
target_link_libraries(make_image_fonts PRIVATE ld_platform)

set(image_fonts_source ${CMAKE_SOURCE_DIR}/data/fonts/ImageFonts.txt)
set(image_fonts_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Data/Font)
set(image_fonts_stamp ${CMAKE_BINARY_DIR}/image_fonts.stamp)
add_custom_command(
  OUTPUT ${image_fonts_stamp}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_image_fonts>
          ${image_fonts_source} ${image_fonts_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${image_fonts_stamp}
  DEPENDS make_image_fonts ${image_fonts_source}
  COMMENT "Drawing the program's image fonts"
  VERBATIM)
add_custom_target(image_fonts ALL DEPENDS ${image_fonts_stamp})
