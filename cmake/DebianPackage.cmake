# `cpack -G DEB` in the build tree makes framolux_VERSION_ARCH.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME framolux)
set(CPACK_PACKAGE_CONTACT "Framolux maintainers <maintainers@framolux.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[One maximized window shows a backdrop picture; a click starts an endless animation
in which a colour-keyed sprite bounces one pixel per frame, and the window's title
shows the frames per second ten times a second. A menu picks one of three sprite
sizes and switches the colour key; Return ends the program.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Staged through DESTDIR, the install rules see the package's own prefix, which the desktop entry names
# (desktop/); without it they would see the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# dpkg-shlibdeps finds the Qt and C++ runtime packages that the program links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
