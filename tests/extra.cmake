# Tests of the program itself: tests/app/ links the library "app" (src/app/ without main.cc).
# The end-to-end tests among them run the built zelvart binary on drawings under tests/data/.
if(TARGET app AND TARGET zelvart)
  zelvart_layer_tests(app)
  if(TARGET app_tests)
    add_dependencies(app_tests zelvart)
    target_compile_definitions(app_tests PRIVATE ZELVART_BINARY="$<TARGET_FILE:zelvart>")
  endif()
endif()

# The per-plate export sends the system's new-drawing command: its tests register the commands.
if(TARGET output_tests AND TARGET commands)
  target_link_libraries(output_tests PRIVATE commands)
endif()
