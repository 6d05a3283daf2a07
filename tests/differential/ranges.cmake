# Shadow prices, reduced costs and both kinds of ranges against glpsol --ranges.
add_executable(ranges_test ${CMAKE_CURRENT_LIST_DIR}/ranges_test.cpp)
target_link_libraries(ranges_test PRIVATE pv_dialog pv_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(ranges_test PRIVATE PV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_test(NAME differential_ranges COMMAND ranges_test)
set_tests_properties(differential_ranges PROPERTIES TIMEOUT 600)
