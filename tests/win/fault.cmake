# The fault tests that start other processes: the preview host is the
# orlivane-previewhost tool.
add_dependencies(fault_preview_host_test orlivane-previewhost)
target_compile_definitions(fault_preview_host_test PRIVATE
                           ORLIVANE_PREVIEWHOST_PATH="$<TARGET_FILE:orlivane-previewhost>")
