# Installing the library like any C library, and packaging it for Debian.
#
#   cmake --install build --prefix /usr/local   places, below the prefix:
#     include/qefgcvt_r.h, include/qefgcvt_charconv.h, include/qefgcvt_charconv.hpp
#     lib/libqefgcvt_r.so.1.1.0, lib/libqefgcvt_r.so.1 and lib/libqefgcvt_r.so, lib/libqefgcvt_r.a
#     lib/libqefgcvt_charconv.so.1.1.0, .so.1 and .so, lib/libqefgcvt_charconv.a
#     lib/cmake/qefgcvt_r/   config, version and exported targets for find_package(qefgcvt_r),
#                            both libraries
#     lib/pkgconfig/qefgcvt_r.pc, lib/pkgconfig/qefgcvt_charconv.pc
#     share/man/man3/qfcvt_r.3, qecvt_r.3, qefgcvt_to_chars.3, qefgcvt_strtold.3 and
#                            qefgcvt_from_chars.3
#   With the prefix /usr on Debian (-DCMAKE_INSTALL_PREFIX=/usr), Debian's layout: the libraries,
#   the CMake package and the .pc files under the multiarch directory (lib/x86_64-linux-gnu,
#   lib/i386-linux-gnu), the manual pages compressed, and each package's copyright and changelog
#   under share/doc/<package>. cpack -G DEB (in such a build directory) makes the runtime
#   package, with the versioned shared libraries alone, and the development package, with
#   everything else.
set(QEFGCVT_DEBIAN_LAYOUT OFF)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
  set(QEFGCVT_DEBIAN_LAYOUT ON)
  # What GNUInstallDirs picks for a native build, set for the i686 toolchain's build as well.
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(QEFGCVT_RUNTIME_PACKAGE libqefgcvt-r${PROJECT_VERSION_MAJOR})
set(QEFGCVT_DEVELOPMENT_PACKAGE libqefgcvt-r-dev)
set(QEFGCVT_MAINTAINER "qefgcvt_r maintainers <maintainers@qefgcvt-r.example>" CACHE STRING
  "The packages' maintainer, Name <mail address>")

set(QEFGCVT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qefgcvt_r)

# Installed names, for each library L (qefgcvt_r, qefgcvt_charconv): qefgcvt_r::L_shared and
# qefgcvt_r::L_static; the config adds qefgcvt_r::L, which picks one of them. The same names
# serve projects that build this tree beside their own (add_subdirectory, FetchContent).
foreach(library qefgcvt_r qefgcvt_charconv)
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${library}_shared)
  add_library(qefgcvt_r::${library}_shared ALIAS ${library})
  add_library(qefgcvt_r::${library}_static ALIAS ${library}_static)
  if(qefgcvt_r_USE_STATIC_LIBS)
    add_library(qefgcvt_r::${library} ALIAS ${library}_static)
  else()
    add_library(qefgcvt_r::${library} ALIAS ${library})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/include/qefgcvt_r.h
  ${PROJECT_SOURCE_DIR}/include/qefgcvt_charconv.h ${PROJECT_SOURCE_DIR}/include/qefgcvt_charconv.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(TARGETS qefgcvt_r qefgcvt_r_static qefgcvt_charconv qefgcvt_charconv_static EXPORT qefgcvt_r-targets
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

# The .pc files: under the prefix /usr (a package's, or cmake --install --prefix /usr) they name
# /usr plainly, so that pkg-config knows -I/usr/include and -L/usr/lib/<multiarch> for the
# system's own and leaves them out; under any other prefix they find it from their own place, so
# they hold wherever the tree is installed or copied: lib/pkgconfig/../.. is the prefix. The
# prefix decides at install time.
file(RELATIVE_PATH QEFGCVT_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QEFGCVT_PC_TO_PREFIX "${QEFGCVT_PC_TO_PREFIX}")
foreach(pc qefgcvt_r qefgcvt_charconv)
  foreach(form relocatable usr)
    if(form STREQUAL usr)
      set(QEFGCVT_PC_PREFIX /usr)
    else()
      set(QEFGCVT_PC_PREFIX "\${pcfiledir}/${QEFGCVT_PC_TO_PREFIX}")
    endif()
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${form}/${pc}.pc @ONLY)
  endforeach()
endforeach()
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(form usr)
  else()
    set(form relocatable)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
    FILES \"${PROJECT_BINARY_DIR}/pkgconfig/\${form}/qefgcvt_r.pc\"
          \"${PROJECT_BINARY_DIR}/pkgconfig/\${form}/qefgcvt_charconv.pc\")" COMPONENT Development)

set(QEFGCVT_MAN_PAGES ${PROJECT_SOURCE_DIR}/man/qfcvt_r.3 ${PROJECT_SOURCE_DIR}/man/qecvt_r.3
  ${PROJECT_SOURCE_DIR}/man/qefgcvt_to_chars.3 ${PROJECT_SOURCE_DIR}/man/qefgcvt_strtold.3
  ${PROJECT_SOURCE_DIR}/man/qefgcvt_from_chars.3)
if(NOT QEFGCVT_DEBIAN_LAYOUT)
  install(FILES ${QEFGCVT_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT Development)
else()
  # Compressed as Debian's policy asks (gzip -9n: no name, no time stamp, the same bytes each build):
  # the manual pages and the changelog, which each package carries with the copyright. The pages
  # take the section suffix 3qefgcvt_r, in their names and their .TH lines, as the platform's own
  # manual has pages of these names (man 3qefgcvt_r qfcvt_r).
  find_program(QEFGCVT_GZIP gzip REQUIRED)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
  set(compressed)
  foreach(source ${QEFGCVT_MAN_PAGES} ${PROJECT_BINARY_DIR}/debian/changelog)
    get_filename_component(name ${source} NAME)
    string(REGEX REPLACE "\\.3$" ".3qefgcvt_r" name ${name})
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/${name}.gz
      COMMAND sed "s/^\\.TH \\([A-Z_]*\\) 3 /.TH \\1 3qefgcvt_r /" ${source}
        | ${QEFGCVT_GZIP} -9nc > ${PROJECT_BINARY_DIR}/debian/${name}.gz
      DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${PROJECT_BINARY_DIR}/debian/${name}.gz)
  endforeach()
  add_custom_target(qefgcvt_r_debian_files ALL DEPENDS ${compressed})
  install(FILES ${PROJECT_BINARY_DIR}/debian/qfcvt_r.3qefgcvt_r.gz
    ${PROJECT_BINARY_DIR}/debian/qecvt_r.3qefgcvt_r.gz
    ${PROJECT_BINARY_DIR}/debian/qefgcvt_to_chars.3qefgcvt_r.gz
    ${PROJECT_BINARY_DIR}/debian/qefgcvt_strtold.3qefgcvt_r.gz
    ${PROJECT_BINARY_DIR}/debian/qefgcvt_from_chars.3qefgcvt_r.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT Development)
  # Stripped as Debian strips them (dh_strip): no debugging sections, no .comment and .note.
  foreach(library qefgcvt_r:Runtime qefgcvt_r_static:Development qefgcvt_charconv:Runtime
    qefgcvt_charconv_static:Development)
    string(REPLACE ":" ";" library ${library})
    list(GET library 0 target)
    list(GET library 1 component)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND ${CMAKE_STRIP} --strip-debug --remove-section=.comment
          --remove-section=.note --enable-deterministic-archives
          \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>
          COMMAND_ERROR_IS_FATAL ANY)
      endif()" COMPONENT ${component})
  endforeach()
  foreach(component Runtime Development)
    string(TOUPPER ${component} upper)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QEFGCVT_${upper}_PACKAGE} COMPONENT ${component})
  endforeach()
endif()

# Debian packages: libqefgcvt-r1 (the shared libraries) and libqefgcvt-r-dev (what building against
# it takes). Debian names allow no underscore. The runtime package carries the shlibs and symbols
# files and the ldconfig trigger; its Depends comes from dpkg-shlibdeps at cpack time
# (debian/cpack-config.cmake), which also refuses a build without Debian's layout.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qefgcvt_r)
set(CPACK_PACKAGE_VENDOR "qefgcvt_r")
set(CPACK_PACKAGE_CONTACT "${QEFGCVT_MAINTAINER}")
set(CPACK_PACKAGE_LICENSE MIT)  # the text: LICENSE, and debian/copyright in each package
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QEFGCVT_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)
foreach(file shlibs symbols)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${file}.in ${PROJECT_BINARY_DIR}/debian/${file} @ONLY)
endforeach()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/shlibs
  ${PROJECT_BINARY_DIR}/debian/symbols ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The packages' long description, then what each holds.
set(QEFGCVT_DESCRIPTION "qfcvt_r and qecvt_r write the decimal digits of an x87 80-bit long
double in fixed or exponent notation: bare digits, the decimal point's
position and the sign, in the caller's rounding mode and locale, with no
heap, no state and no lock. qfcvt_r at zero or more places is correctly
rounded; qecvt_r, and qfcvt_r to the left of the point, take the digits of
the value scaled by powers of ten in long double arithmetic, which is not
exact. qefgcvt_to_chars writes one in std::to_chars's formats, every digit
correctly rounded to nearest; qefgcvt_strtold and qefgcvt_from_chars read
one back, with strtold's and std::from_chars's contracts, correctly rounded
from a text of any length.")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "digits of x87 80-bit long double values (shared library)
${QEFGCVT_DESCRIPTION}
.
This package holds the shared libraries, libqefgcvt_r and libqefgcvt_charconv.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${QEFGCVT_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "${QEFGCVT_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "digits of x87 80-bit long double values (development files)
${QEFGCVT_DESCRIPTION}
.
This package holds the headers, the static libraries, the CMake package, the
pkg-config files and the manual pages.")
file(WRITE ${PROJECT_BINARY_DIR}/debian/control "")  # dpkg-shlibdeps reads it, and needs nothing
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/cpack-config.cmake.in
  ${PROJECT_BINARY_DIR}/debian/cpack-config.cmake.configured @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/debian/cpack-config.cmake
  INPUT ${PROJECT_BINARY_DIR}/debian/cpack-config.cmake.configured)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/debian/cpack-config.cmake)
include(CPack)
