# The terminal console on a real terminal: a small program driven under tmux.
add_executable(terminal_demo ${CMAKE_CURRENT_SOURCE_DIR}/terminal/terminal_demo.cpp)
target_link_libraries(terminal_demo PRIVATE pv_test_support pv_format pv_console pv_common)
add_test(NAME terminal_tmux
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/terminal/tmux_test.sh $<TARGET_FILE:terminal_demo>)
# 77: tmux is not installed (./test installs it).
set_tests_properties(terminal_tmux PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
