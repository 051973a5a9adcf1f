# orlivane-previewhost.exe: plays the display control panel's part for the
# preview (/p) mode, for people and for tests.
add_executable(orlivane-previewhost ${CMAKE_CURRENT_LIST_DIR}/previewhost_win.cpp)
target_link_libraries(orlivane-previewhost PRIVATE orlivane_images)
set_target_properties(orlivane-previewhost PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
