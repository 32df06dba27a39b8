# The gui layer: the window front end and the Qt binding of the forms (the only code that
# includes QtWidgets).
find_package(Qt6 COMPONENTS Core Gui Widgets PrintSupport REQUIRED)

file(GLOB_RECURSE gui_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cc")
if(gui_sources AND TARGET render AND TARGET panel)
  add_library(gui STATIC ${gui_sources})
  set_target_properties(gui PROPERTIES AUTOMOC ON)
  target_include_directories(gui PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(gui PUBLIC render panel host ui engine Qt6::Widgets Qt6::PrintSupport)
endif()
