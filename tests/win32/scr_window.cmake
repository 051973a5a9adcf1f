# Asks the system's "screen saver running" flag from a process of its own.
add_executable(spi_probe ${CMAKE_CURRENT_LIST_DIR}/spi_probe_win.cpp)
set_target_properties(spi_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(scr_window_test spi_probe orlivane-previewhost)
target_compile_definitions(scr_window_test PRIVATE SPI_PROBE_PATH="$<TARGET_FILE:spi_probe>")
