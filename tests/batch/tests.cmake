# The batch run against the interactive program and the engine, and the
# converter's text through a pipe; both programs are run as built.
add_executable(batch_run_test ${CMAKE_CURRENT_LIST_DIR}/batch_run_test.cpp)
target_link_libraries(batch_run_test PRIVATE pv_pivoteer pv_test_support nlohmann_json::nlohmann_json
                                             GTest::gtest GTest::gtest_main)
target_compile_definitions(batch_run_test PRIVATE PV_PIVOTEER="$<TARGET_FILE:pivoteer>"
                           PV_ROWFORM="$<TARGET_FILE:rowform>"
                           PV_EXAMPLES="${CMAKE_SOURCE_DIR}/examples")
add_dependencies(batch_run_test pivoteer rowform)
gtest_discover_tests(batch_run_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
