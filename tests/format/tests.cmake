# The code stays as the project's .clang-format lays it out.
add_test(NAME clang_format COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_format.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(clang_format PROPERTIES SKIP_RETURN_CODE 77)
