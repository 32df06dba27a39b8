# The sample drawings' generator, the generated drawings of many plates and the test helper that
# reads the parts-list pages back (tools/).
# Included from the top-level CMakeLists.txt after src/.

if(TARGET engine)
  add_executable(zelvart_samples "${PROJECT_SOURCE_DIR}/tools/sample_drawings.cc")
  target_link_libraries(zelvart_samples PRIVATE engine platform)
endif()

if(TARGET tally)
  add_executable(zelvart_generated_drawing "${PROJECT_SOURCE_DIR}/tools/generated_drawing.cc")
  target_link_libraries(zelvart_generated_drawing PRIVATE tally engine platform)
endif()

if(TARGET render AND TARGET output)
  add_executable(zelvart_sheet_export "${PROJECT_SOURCE_DIR}/tools/sheet_export.cc")
  find_package(Qt6 COMPONENTS Core Gui REQUIRED)
  target_link_libraries(zelvart_sheet_export PRIVATE output sheets render engine platform Qt6::Gui)
endif()
