# orlivane-soak.exe: a simulated day of frames through the saver window,
# with the memory and drawing-object figures after the first hour and at
# the end (scripts/soak runs it).
add_executable(orlivane-soak ${CMAKE_CURRENT_LIST_DIR}/soak_win.cpp)
target_link_libraries(orlivane-soak PRIVATE orlivane_win psapi)
set_target_properties(orlivane-soak PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
