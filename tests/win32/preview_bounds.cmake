# The thin and huge previews: the process's memory through psapi, frames
# read back through the tools' image code.
target_link_libraries(preview_bounds_test PRIVATE orlivane_images psapi)
