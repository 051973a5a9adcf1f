# The fault tests that start other processes: the preview host is the
# orlivane-previewhost tool.
add_dependencies(fault_preview_host_test orlivane-previewhost)
target_compile_definitions(fault_preview_host_test PRIVATE
                           ORLIVANE_PREVIEWHOST_PATH="$<TARGET_FILE:orlivane-previewhost>")

# The settings save fault runs the real settings dialog, so it carries the
# program's resources (templates, strings) itself.
target_sources(fault_settings_save_test PRIVATE ${CMAKE_SOURCE_DIR}/resources/win32/orlivane.rc)
