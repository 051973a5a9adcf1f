# orlivane-bench.exe: frame timings and the drawing-object balance, printed.
add_executable(orlivane-bench ${CMAKE_CURRENT_LIST_DIR}/bench_win.cpp)
target_link_libraries(orlivane-bench PRIVATE orlivane_win psapi)
set_target_properties(orlivane-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
