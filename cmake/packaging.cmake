# Installing the two programs as desktop programs, and their Debian package:
#   cmake --install build [--prefix DIR]   bin/, the manual pages, the desktop entries, their
#                                           icon, the MIME type of Touchstone files, the
#                                           copyright and the changelog under the prefix
#   cd build && cpack -G DEB               vna-viewers_VERSION_ARCH.deb with the same files
# Both need the window programs, so nothing is installed by a build without them.
if(NOT (TARGET reflview AND TARGET transview))
    return()
endif()

include(GNUInstallDirs)

install(TARGETS reflview transview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages carry the project's version and are installed compressed, as Debian keeps them.
set(VIEWER_MAN_PAGES)
foreach(prog reflview transview)
    set(page ${CMAKE_BINARY_DIR}/man/${prog}.1)
    configure_file(${CMAKE_SOURCE_DIR}/man/${prog}.1.in ${page} @ONLY)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND sh -c "gzip -9 -n -c '${page}' > '${page}.gz'"
        DEPENDS ${page}
        VERBATIM)
    list(APPEND VIEWER_MAN_PAGES ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/${prog}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${VIEWER_MAN_PAGES})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/vna-viewers.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The icon both desktop entries name: drawn as an SVG, with PNGs made from it at the sizes the
# icon theme looks for first (desktop/icons/vna-viewers.svg says how).
set(VIEWER_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/vna-viewers.svg
        DESTINATION ${VIEWER_ICONS}/scalable/apps)
foreach(size 48 256)
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/vna-viewers-${size}.png
            DESTINATION ${VIEWER_ICONS}/${size}x${size}/apps RENAME vna-viewers.png)
endforeach()

# The copyright (LICENSE in Debian's machine-readable form, with the screen font's origin) and
# the package's changelog, compressed as Debian keeps it, where Debian looks for them.
set(VIEWER_DOC ${CMAKE_INSTALL_DATADIR}/doc/vna-viewers)
set(changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
    COMMAND sh -c "gzip -9 -n -c '${CMAKE_SOURCE_DIR}/cmake/debian/changelog' > '${changelog}'"
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${changelog} DESTINATION ${VIEWER_DOC})
# What lintian is told to pass over in this package, each with the reason beside it.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vna-viewers)

set(CPACK_PACKAGE_NAME vna-viewers)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision of the version: the changelog's latest entry is 1.0.0-1, and
# changelog.Debian.gz is the name of the changelog of such a package.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "reflview and transview developers <developers@vna-viewers.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewers of network analyzer measurements in Touchstone files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "reflview shows reflection measurements (.s1p, .s2p): impedance, R and X,
C or L with Q, |s11|. transview shows transmission measurements of filters
and amplifiers (.s2p): gain, phase, group delay. Both export pictures (PNG,
BMP) and data (CSV) from the command line without a window.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime packages (libpng, the C and C++ libraries) as the programs link them, found by
# dpkg-shlibdeps, and SDL2, which the programs load when a window opens (so dpkg-shlibdeps
# does not see it). libpng as the whole-image writer of 1.6.29 asked for it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng16-16 (>= 1.6.29) | libpng16-16t64, libsdl2-2.0-0 (>= 2.26)")
set(CPACK_STRIP_FILES ON)
include(CPack)
