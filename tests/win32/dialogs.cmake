# The dialog suites create the real dialogs in their own process, so they
# carry the program's resources (templates, strings, logo) themselves.
foreach(name settings_dialog_test font_chooser_test about_dialog_test dialog_scaling_test)
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/resources/win32/orlivane.rc)
endforeach()
