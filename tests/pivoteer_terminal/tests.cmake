# The solver's demo session on a real terminal under tmux.
add_test(NAME pivoteer_demo_tmux
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/pivoteer_terminal/demo_session.sh
                 $<TARGET_FILE:pivoteer> ${CMAKE_SOURCE_DIR})
# 77: tmux is not installed (./test installs it).
set_tests_properties(pivoteer_demo_tmux PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
# Signals from outside, a terminal without cursor addressing and a resize.
add_test(NAME pivoteer_ways_out_tmux
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/pivoteer_terminal/ways_out.sh $<TARGET_FILE:pivoteer>)
# 77: tmux is not installed (./test installs it).
set_tests_properties(pivoteer_ways_out_tmux PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
