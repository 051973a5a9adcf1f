# The renderer's Windows tests read frames back through the tools' image
# code, and one of them runs the snapshot tool itself.
foreach(name render_pixels_test render_snapshot_test damage_paint_test)
  target_link_libraries(${name} PRIVATE orlivane_images)
endforeach()
target_compile_definitions(render_snapshot_test PRIVATE
                           ORLIVANE_SNAPSHOT_PATH="$<TARGET_FILE:orlivane-snapshot>"
                           ORLIVANE_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/tests/render-output")
add_dependencies(render_snapshot_test orlivane-snapshot)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/render-output)
