# The design wizard's catalogue "Data/Template/Wizard.dat" beside the executables, written at
# build time by data/wizard/make_wizard_info.py from data/wizard/Wizard.ini.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(wizard_info_source ${CMAKE_SOURCE_DIR}/data/wizard/Wizard.ini)
set(wizard_info_tool ${CMAKE_SOURCE_DIR}/data/wizard/make_wizard_info.py)
set(wizard_info_file ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Data/Template/Wizard.dat)
add_custom_command(
  OUTPUT ${wizard_info_file}
  COMMAND Python3::Interpreter ${wizard_info_tool} ${wizard_info_source} ${wizard_info_file}
  DEPENDS ${wizard_info_tool} ${wizard_info_source}
  COMMENT "Writing the wizard's catalogue"
  VERBATIM)
add_custom_target(wizard_info ALL DEPENDS ${wizard_info_file})
