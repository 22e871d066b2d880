# The Debian package: `cpack` in a tree configured with -DFRAMOLUX_DEBIAN_PACKAGE=ON makes
# framolux_VERSION_ARCH.deb from the install rules. Included before the subdirectories, whose targets take
# the build flags set here.
option(FRAMOLUX_DEBIAN_PACKAGE "Configure the tree the Debian package is made from: prefix /usr, Debian's build flags" OFF)
if(NOT FRAMOLUX_DEBIAN_PACKAGE)
  return()
endif()

# The desktop entry names the program and its pictures under the prefix this tree is configured for
# (desktop/), so the package's tree is configured for the package's prefix.
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)

# Debian's hardening, as a package built by Debian's own tools gets it: fortified functions, stack protector,
# read-only relocations bound at start-up. Asked from the source folder, so that its path maps to "." in the
# debug information (which the package strips) and never into the program.
# Bind now is not among dpkg-buildflags' defaults; +all adds it to the options the caller may have set.
string(STRIP "$ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all" options)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}" dpkg-buildflags --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags_${kind}
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# On the command line these come before the build type's flags, which win where they differ: the release
# keeps -O3.
string(APPEND CMAKE_CXX_FLAGS " ${flags_CPPFLAGS} ${flags_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${flags_LDFLAGS}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME framolux)
set(CPACK_PACKAGE_CONTACT "Framolux maintainers <maintainers@framolux.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the extended description in 80 columns, each line indented by one blank.
set(CPACK_PACKAGE_DESCRIPTION [[One maximized window shows a backdrop picture; a click starts an endless
animation in which a colour-keyed sprite bounces one pixel per frame, and the
window's title shows the frames per second ten times a second. A menu picks
one of three sprite sizes and switches the colour key; Return ends the program.]])
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# Staged through DESTDIR, the install rules see the package's own prefix, the one the tree is configured
# for; without it they would see the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# Stripped as Debian strips a program, which leaves more than plain strip removes (DebianStrip.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake)
set(CPACK_FRAMOLUX_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# dpkg-shlibdeps finds the Qt and C++ runtime packages that the program links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's Wayland platform, for a compositor without XWayland; beside XWayland the program runs on X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
