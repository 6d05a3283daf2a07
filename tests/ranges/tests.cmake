# Shadow prices, reduced costs and both kinds of ranges against GLPK's glpsol.
add_executable(ranges_test ${CMAKE_CURRENT_LIST_DIR}/ranges_test.cpp
                           ${CMAKE_CURRENT_SOURCE_DIR}/unit/test_support.cpp)
target_link_libraries(ranges_test PRIVATE pv_solver_engine GTest::gtest GTest::gtest_main)
target_compile_definitions(ranges_test PRIVATE PV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
gtest_discover_tests(ranges_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
