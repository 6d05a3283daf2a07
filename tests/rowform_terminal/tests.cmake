# ROWFORM on a real terminal: the 40-column forms and the 80-column ones.
add_test(NAME rowform_terminal_widths
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/rowform_terminal/rowform_widths.sh
                 $<TARGET_FILE:rowform> ${CMAKE_SOURCE_DIR}/examples/demo.mps)
# 77: tmux is not installed (./test installs it).
set_tests_properties(rowform_terminal_widths PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
