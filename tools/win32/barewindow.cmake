# orlivane-barewindow.exe: a bare full-screen Win32 window, the yardstick
# that tools/measure/measure-saver compares the saver's start-up with.
add_executable(orlivane-barewindow ${CMAKE_CURRENT_LIST_DIR}/barewindow_win.cpp)
target_link_libraries(orlivane-barewindow PRIVATE user32 gdi32)
set_target_properties(orlivane-barewindow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
