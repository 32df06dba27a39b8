# Extra link requirements of the layers (included at the end of src/CMakeLists.txt).

# ui: HTTP downloads with libcurl.
if(TARGET ui)
  find_package(CURL REQUIRED)
  target_link_libraries(ui PUBLIC CURL::libcurl)
endif()

# The program: src/app/ without main.cc is the library "app" (its tests link it); main.cc makes
# the executable. The shipped program folder install/ is copied next to the executable.
file(GLOB app_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/app/*.cc")
list(FILTER app_sources EXCLUDE REGEX "/main\\.cc$")
if(TARGET commands AND app_sources)
  add_library(app STATIC ${app_sources})
  target_include_directories(app PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(app PUBLIC commands)
  add_executable(zelvart "${CMAKE_CURRENT_SOURCE_DIR}/app/main.cc")
  target_link_libraries(zelvart PRIVATE app)
  target_compile_definitions(zelvart PRIVATE ZELVART_VERSION="${PROJECT_VERSION}")
  # With the Qt layers present, `zelvart [DRAWING]` opens the window.
  if(TARGET gui)
    target_link_libraries(zelvart PRIVATE gui)
    target_compile_definitions(zelvart PRIVATE ZELVART_WITH_WINDOW=1)
  endif()
  # The shipped program folder, without the sources its files are generated from.
  file(GLOB install_entries CONFIGURE_DEPENDS LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/install/*")
  list(FILTER install_entries EXCLUDE REGEX "/install/src$")
  foreach(entry IN LISTS install_entries)
    get_filename_component(entry_name "${entry}" NAME)
    if(IS_DIRECTORY "${entry}")
      add_custom_command(TARGET zelvart POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${entry}"
                "$<TARGET_FILE_DIR:zelvart>/${entry_name}")
    else()
      add_custom_command(TARGET zelvart POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${entry}" "$<TARGET_FILE_DIR:zelvart>")
    endif()
  endforeach()
endif()

# The Qt layers' sources spend most of their compile time in the Qt headers: precompiled once per
# layer (ZELVART_PCH, top-level CMakeLists.txt).
if(ZELVART_PCH)
  if(TARGET render)
    target_precompile_headers(render PRIVATE <QColor> <QImage> <QPainter> <QString>)
  endif()
  if(TARGET gui)
    target_precompile_headers(gui PRIVATE <QApplication> <QKeyEvent> <QLabel> <QLineEdit>
                                          <QPainter> <QPushButton> <QTimer> <QWidget>)
  endif()
endif()
