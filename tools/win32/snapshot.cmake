# Frame images read back, saved and loaded, and one frame rendered to an
# image: shared by the tools and the pixel tests, compiled once.
add_library(orlivane_images STATIC ${CMAKE_CURRENT_LIST_DIR}/snapshot_image_win.cpp
            ${CMAKE_CURRENT_LIST_DIR}/snapshot_render_win.cpp)
target_link_libraries(orlivane_images PUBLIC orlivane_win orlivane_tools_common)

# orlivane-snapshot.exe: one frame of the clock, through the saver's drawing
# code, written to a PNG or BMP file.
add_executable(orlivane-snapshot ${CMAKE_CURRENT_LIST_DIR}/snapshot_win.cpp)
target_link_libraries(orlivane-snapshot PRIVATE orlivane_images)
set_target_properties(orlivane-snapshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
