# The engine against glpsol on seeded random problems.
add_executable(differential_test ${CMAKE_CURRENT_LIST_DIR}/differential_test.cpp)
target_link_libraries(differential_test PRIVATE pv_dialog pv_test_support GTest::gtest GTest::gtest_main)
add_test(NAME differential_glpsol COMMAND differential_test)
set_tests_properties(differential_glpsol PROPERTIES TIMEOUT 600)
include(${CMAKE_CURRENT_LIST_DIR}/ranges.cmake)
