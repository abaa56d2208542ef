# The program's resource images, built from their readable sources in data/images/
# by data/tools/make_images.py: "Images.res" beside the executables, and the same
# images as module resources (":/resources/<TYPE>/<NAME>") in the object library
# program_images, which the program (and the tests that read them) link.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(images_source_dir ${CMAKE_SOURCE_DIR}/data/images)
set(images_tool ${CMAKE_SOURCE_DIR}/data/tools/make_images.py)
set(images_module_dir ${CMAKE_BINARY_DIR}/program_images)
set(images_res ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Images.res)
set(images_qrc ${images_module_dir}/ProgramImages.qrc)
set(images_cpp ${images_module_dir}/ProgramImages.cpp)
file(GLOB images_sources CONFIGURE_DEPENDS ${images_source_dir}/*)

add_custom_command(
  OUTPUT ${images_res} ${images_qrc}
  COMMAND Python3::Interpreter ${images_tool} --manifest ${images_source_dir}/images.txt
          --res ${images_res} --module ${images_module_dir}
  DEPENDS ${images_tool} ${images_sources} ${CMAKE_SOURCE_DIR}/data/distortions/patterns.txt
  COMMENT "Building the program's resource images"
  VERBATIM)

add_custom_command(
  OUTPUT ${images_cpp}
  COMMAND Qt6::rcc --name ProgramImages --output ${images_cpp} ${images_qrc}
  DEPENDS ${images_qrc} ${images_res}
  COMMENT "Embedding the program's resource images"
  VERBATIM)

add_library(program_images OBJECT ${images_cpp})
set_target_properties(program_images PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
target_link_libraries(program_images PRIVATE Qt6::Core)
