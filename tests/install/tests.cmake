# The manual pages, the installation into a fresh prefix and the Debian package.
# 77: a tool the check needs is not installed (./test installs it).
add_test(NAME man_pages_lint COMMAND ${CMAKE_CURRENT_LIST_DIR}/man_lint.sh
                                     ${CMAKE_SOURCE_DIR}/docs/man)
add_test(NAME install_prefix COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR})
add_test(NAME package_deb COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(man_pages_lint install_prefix package_deb
                     PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
