# A disk that fills at the close of the solver's report file.
add_test(NAME pivoteer_full_disk_at_close
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/full_disk/report_close.sh $<TARGET_FILE:pivoteer>
                 ${CMAKE_SOURCE_DIR})
set_tests_properties(pivoteer_full_disk_at_close PROPERTIES TIMEOUT 120)
