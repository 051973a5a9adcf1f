# orlivane-firstframe.exe: time from process start to the first frame on the
# screen, for tools/measure/measure-saver.
add_executable(orlivane-firstframe ${CMAKE_CURRENT_LIST_DIR}/firstframe_win.cpp)
target_link_libraries(orlivane-firstframe PRIVATE user32 gdi32)
set_target_properties(orlivane-firstframe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
