# The render layer: paints engine drawings with QtGui (screen, images, PDF, printers).
find_package(Qt6 COMPONENTS Core Gui Widgets PrintSupport REQUIRED)

file(GLOB_RECURSE render_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cc")
if(render_sources AND TARGET engine)
  add_library(render STATIC ${render_sources})
  target_include_directories(render PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(render PUBLIC engine Qt6::Gui)
endif()
