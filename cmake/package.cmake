# Installation and the Debian package: the two programs in bin/, their manual
# pages, and the guides with the example problems under share/doc/pivoteer/.
include(GNUInstallDirs)
set(PV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pivoteer)

install(TARGETS pivoteer rowform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/pivoteer.1 ${CMAKE_SOURCE_DIR}/docs/man/rowform.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${PV_DOC_DIR} PATTERN man EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${PV_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${PV_DOC_DIR}/examples)

set(CPACK_PACKAGE_NAME pivoteer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "linear and goal programming solver for the terminal, with an MPS converter")
set(CPACK_PACKAGE_DESCRIPTION
    "PIVOTEER solves linear programming and linear goal programming problems written as\n\
named equations, interactively on a 40-column screen or in one batch run with a report\n\
and a JSON result. ROWFORM converts MPS files to that equation format.")
set(CPACK_PACKAGE_CONTACT "Ivo Marten <ivo.marten@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs load are found by dpkg-shlibdeps (none for the
# release programs, which carry their runtimes inside); the terminal
# descriptions that ncurses reads come from ncurses-base.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ncurses-base")
include(CPack)
