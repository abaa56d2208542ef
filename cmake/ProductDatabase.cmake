# The product database the program ships, "<program>.cdb" beside the executables: written
# at build time by make_product_database (src/app/tools/) through the document layer, as
# loading leaves the database when there is no file.

add_executable(make_product_database ${CMAKE_SOURCE_DIR}/src/app/tools/MakeProductDatabase.cpp)
ld_use_layer_view(make_product_database document)
target_link_libraries(make_product_database PRIVATE ld_document)

set(product_database ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/labeldesigner.cdb)
add_custom_command(
  OUTPUT ${product_database}
  COMMAND make_product_database ${product_database}
  DEPENDS make_product_database
  COMMENT "Writing the program's product database"
  VERBATIM)
add_custom_target(product_database ALL DEPENDS ${product_database})
