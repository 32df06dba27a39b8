# Extra link requirements of the layers (included at the end of src/CMakeLists.txt).

# ui: HTTP downloads with libcurl.
if(TARGET ui)
  find_package(CURL REQUIRED)
  target_link_libraries(ui PUBLIC CURL::libcurl)
endif()
