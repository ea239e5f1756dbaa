# Installing the library like any C library, and packaging it for Debian.
#
#   cmake --install build --prefix /usr/local   places, below the prefix:
#     include/qefgcvt_r.h
#     lib/libqefgcvt_r.so.1.0.0, lib/libqefgcvt_r.so.1 and lib/libqefgcvt_r.so, lib/libqefgcvt_r.a
#     lib/cmake/qefgcvt_r/   config, version and exported targets for find_package(qefgcvt_r)
#     lib/pkgconfig/qefgcvt_r.pc
#     share/man/man3/qfcvt_r.3, share/man/man3/qecvt_r.3
#   cpack -G DEB (in the build directory) makes the runtime package, with the versioned shared
#   library alone, and the development package, with everything else.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QEFGCVT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qefgcvt_r)

# Installed names: qefgcvt_r::qefgcvt_r_shared and qefgcvt_r::qefgcvt_r_static; the config adds
# qefgcvt_r::qefgcvt_r, which picks one of them. The same names serve projects that build this
# tree beside their own (add_subdirectory, FetchContent).
set_target_properties(qefgcvt_r PROPERTIES EXPORT_NAME qefgcvt_r_shared)
add_library(qefgcvt_r::qefgcvt_r_shared ALIAS qefgcvt_r)
add_library(qefgcvt_r::qefgcvt_r_static ALIAS qefgcvt_r_static)
if(qefgcvt_r_USE_STATIC_LIBS)
  add_library(qefgcvt_r::qefgcvt_r ALIAS qefgcvt_r_static)
else()
  add_library(qefgcvt_r::qefgcvt_r ALIAS qefgcvt_r)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/include/qefgcvt_r.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(TARGETS qefgcvt_r qefgcvt_r_static EXPORT qefgcvt_r-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
    NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

install(EXPORT qefgcvt_r-targets NAMESPACE qefgcvt_r::
  DESTINATION ${QEFGCVT_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/qefgcvt_r-config.cmake.in
  ${PROJECT_BINARY_DIR}/qefgcvt_r-config.cmake INSTALL_DESTINATION ${QEFGCVT_CMAKE_DIR})
# Any 1.y satisfies a request for 1.x with y >= x; the pointer size must match too, so an i686
# tree never satisfies an x86_64 project.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qefgcvt_r-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qefgcvt_r-config.cmake
  ${PROJECT_BINARY_DIR}/qefgcvt_r-config-version.cmake
  DESTINATION ${QEFGCVT_CMAKE_DIR} COMPONENT Development)

# The .pc file finds the prefix from its own place, so it holds wherever the tree is installed
# (cmake --install --prefix, a package, a copied tree): lib/pkgconfig/../.. is the prefix.
file(RELATIVE_PATH QEFGCVT_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QEFGCVT_PC_TO_PREFIX "${QEFGCVT_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/qefgcvt_r.pc.in ${PROJECT_BINARY_DIR}/qefgcvt_r.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qefgcvt_r.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

install(FILES ${PROJECT_SOURCE_DIR}/man/qfcvt_r.3 ${PROJECT_SOURCE_DIR}/man/qecvt_r.3
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT Development)

# Debian packages: libqefgcvt-r1 (the shared library) and libqefgcvt-r-dev (what building against
# it takes). Debian names allow no underscore.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qefgcvt_r)
set(CPACK_PACKAGE_VENDOR "qefgcvt_r")
set(CPACK_PACKAGE_CONTACT "qefgcvt_r developers <qefgcvt_r@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "decimal digits of x87 80-bit long double values")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqefgcvt-r${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)    # libc6 (>= ...), from the symbols used
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # a shlibs file: later 1.y versions satisfy it
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "qfcvt_r and qecvt_r: the digits of an x87 80-bit long double")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqefgcvt-r-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "libqefgcvt-r${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "qfcvt_r and qecvt_r: header, static library, CMake package, pkg-config file, manual pages")
include(CPack)
