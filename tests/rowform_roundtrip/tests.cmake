# Random problems written as MPS, converted by ROWFORM, read and solved by the
# solver and compared with glpsol on the MPS text itself.
add_executable(rowform_roundtrip_test ${CMAKE_CURRENT_LIST_DIR}/roundtrip_test.cpp)
target_link_libraries(rowform_roundtrip_test PRIVATE pv_rowform pv_dialog pv_test_support GTest::gtest
                                                     GTest::gtest_main)
add_test(NAME rowform_roundtrip_glpsol COMMAND rowform_roundtrip_test)
set_tests_properties(rowform_roundtrip_glpsol PROPERTIES TIMEOUT 600)

# /m on what glpsol and lp_solve write from seeded models, against glpsol on
# the models themselves.
add_executable(common_mps_roundtrip_test ${CMAKE_CURRENT_LIST_DIR}/common_mps_roundtrip_test.cpp)
target_link_libraries(common_mps_roundtrip_test PRIVATE pv_rowform pv_dialog pv_test_support
                                                        GTest::gtest GTest::gtest_main)
target_compile_definitions(common_mps_roundtrip_test PRIVATE
                           PV_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/../data")
add_test(NAME rowform_common_mps_roundtrip COMMAND common_mps_roundtrip_test)
set_tests_properties(rowform_common_mps_roundtrip PROPERTIES TIMEOUT 900)
