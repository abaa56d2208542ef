# The distortion patterns the program ships, "<program>.cdd" beside the executables:
# written at build time by make_distortion_patterns (src/app/tools/) from
# data/distortions/patterns.txt.

add_executable(make_distortion_patterns ${CMAKE_SOURCE_DIR}/src/app/tools/MakeDistortionPatterns.cpp)
ld_use_layer_view(make_distortion_patterns imaging)
target_link_libraries(make_distortion_patterns PRIVATE ld_imaging)

set(distortion_patterns_source ${CMAKE_SOURCE_DIR}/data/distortions/patterns.txt)
set(distortion_patterns ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/labeldesigner.cdd)
add_custom_command(
  OUTPUT ${distortion_patterns}
  COMMAND make_distortion_patterns ${distortion_patterns_source} ${distortion_patterns}
  DEPENDS make_distortion_patterns ${distortion_patterns_source}
  COMMENT "Writing the program's distortion patterns"
  VERBATIM)
add_custom_target(distortion_patterns ALL DEPENDS ${distortion_patterns})
