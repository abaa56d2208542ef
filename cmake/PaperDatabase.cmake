# The paper database the program ships, "<program>.ppr" beside the executables: written
# at build time by make_paper_database (src/app/tools/) through the document layer from
# the text sources of data/papers/, one paper group per file, listed in the order of the file names.

add_executable(make_paper_database ${CMAKE_SOURCE_DIR}/src/app/tools/MakePaperDatabase.cpp)
ld_use_layer_view(make_paper_database document)
target_link_libraries(make_paper_database PRIVATE ld_document)

file(GLOB paper_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/papers/*.txt)
set(paper_database ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/labeldesigner.ppr)
add_custom_command(
  OUTPUT ${paper_database}
  COMMAND make_paper_database ${paper_database} ${paper_sources}
  DEPENDS make_paper_database ${paper_sources}
  COMMENT "Writing the program's paper database"
  VERBATIM)
add_custom_target(paper_database ALL DEPENDS ${paper_database})

# The files an update server offers for a paper database (scripts/paper-update-server.sh).
add_executable(make_paper_package ${CMAKE_SOURCE_DIR}/src/app/tools/MakePaperPackage.cpp)
ld_use_layer_view(make_paper_package printing)
target_link_libraries(make_paper_package PRIVATE ld_printing)
