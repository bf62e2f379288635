# Install rules: the layout that `cmake --install` (any prefix) and the Debian package make.
#
#   bin/        Zevrindo, the desktop and sample programs, pmxrc, the session command
#   lib/        libpmx.so
#   lib/pmx/    PM modules found by DosLoadModule beside an installed program: zevrindo.so
#   include/pmx/ os2.h and the resource table layout, for programs built on pmx
#   lib/cmake/pmx/ the CMake package (pmx::pmx, pmx::pmxrc, pmx_add_resources)
#   share/man/man1/ the manual page
# Executables find libpmx.so through their run path; zevrindo.so is found by the program's
# module search (../lib/pmx from the executable's directory).
set(PMX_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pmx)
# Installing and packaging take what the build made; they never build (the package test runs
# beside the other tests, which a relink would pull libraries from under).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(installed_programs Zevrindo pmdesktop pmsample pmlock pmfontdrop pmxrc)
foreach(program ${installed_programs})
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(TARGETS pmx LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET zevrindo)
  set_target_properties(zevrindo PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS zevrindo LIBRARY DESTINATION ${PMX_MODULE_INSTALL_DIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/pmx/include/os2.h ${CMAKE_SOURCE_DIR}/pmx/include/pmx_resources.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pmx)
configure_file(${CMAKE_SOURCE_DIR}/cmake/pmxConfig.cmake.in ${CMAKE_BINARY_DIR}/cmake/pmxConfig.cmake @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/cmake/pmxConfig.cmake ${CMAKE_SOURCE_DIR}/cmake/PmxResources.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/pmx)

install(FILES ${CMAKE_SOURCE_DIR}/docs/man/Zevrindo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The X session: a command for startx and display managers, and the session entry they list.
if(EXISTS ${CMAKE_SOURCE_DIR}/scripts/zevrindo-session)
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/zevrindo-session DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/data/zevrindo.desktop)
  install(FILES ${CMAKE_SOURCE_DIR}/data/zevrindo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/xsessions)
endif()

# The Debian package: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME zevrindo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zevrindo developers <zevrindo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual-desktop pager in the style of OS/2 Presentation Manager")
set(CPACK_PACKAGE_DESCRIPTION "Zevrindo makes the screen a window onto a larger desktop of desks and pages\n\
every window, PM and X alike, by moving it; a small pager window shows the whole desktop in\n\
miniature. It runs on pmx, an implementation of the OS/2 Control Program and Presentation\n\
Manager services on X11, which is installed with it (library, header, resource compiler).")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Faces that pmx draws with, found by file or by fontconfig, not by linking.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xfonts-base")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm, x11-apps")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
