# orlivane-snapshot.exe: one frame of the clock, through the saver's drawing
# code, written to a PNG or BMP file.
add_executable(orlivane-snapshot ${CMAKE_CURRENT_LIST_DIR}/snapshot_win.cpp ${CMAKE_CURRENT_LIST_DIR}/snapshot_image_win.cpp)
target_link_libraries(orlivane-snapshot PRIVATE orlivane_win)
set_target_properties(orlivane-snapshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
