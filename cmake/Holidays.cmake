# The date dialog's holiday list: written at build time by make_holidays (src/app/tools/)
# from the readable rules of data/holidays/rules.txt and embedded, like the program images,
# as the module resource ":/resources/HOLIDAYS" of the object library program_holidays,
# which the program (and the tests and benchmarks that show the calendar) link.

add_executable(make_holidays ${CMAKE_SOURCE_DIR}/src/app/tools/MakeHolidays.cpp)
target_link_libraries(make_holidays PRIVATE Qt6::Core)

set(holidays_source ${CMAKE_SOURCE_DIR}/data/holidays/rules.txt)
set(holidays_module_dir ${CMAKE_BINARY_DIR}/program_holidays)
set(holidays_list ${holidays_module_dir}/Holidays.txt)
set(holidays_qrc ${holidays_module_dir}/ProgramHolidays.qrc)
set(holidays_cpp ${holidays_module_dir}/ProgramHolidays.cpp)
file(MAKE_DIRECTORY ${holidays_module_dir})
file(WRITE ${holidays_qrc}.in
     "<RCC><qresource prefix=\"/resources\"><file alias=\"HOLIDAYS\">Holidays.txt</file></qresource></RCC>\n")
configure_file(${holidays_qrc}.in ${holidays_qrc} COPYONLY)

add_custom_command(
  OUTPUT ${holidays_list}
  COMMAND make_holidays ${holidays_source} ${holidays_list}
  DEPENDS make_holidays ${holidays_source}
  COMMENT "Writing the holidays of the date dialog"
  VERBATIM)

add_custom_command(
  OUTPUT ${holidays_cpp}
  COMMAND Qt6::rcc --name ProgramHolidays --output ${holidays_cpp} ${holidays_qrc}
  DEPENDS ${holidays_qrc} ${holidays_list}
  COMMENT "Embedding the holidays of the date dialog"
  VERBATIM)

add_library(program_holidays OBJECT ${holidays_cpp})
set_target_properties(program_holidays PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
target_link_libraries(program_holidays PRIVATE Qt6::Core)
