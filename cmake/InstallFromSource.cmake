# What `cmake --install` from this tree needs beyond the install rules: it refuses a prefix other than the
# configured one, and it leaves uninstall.cmake behind, which takes the install away again.

# The desktop entry is written when the tree is configured and names the program and its pictures under
# CMAKE_INSTALL_PREFIX (desktop/): installed elsewhere with --prefix, its menu entry would start nothing.
# The first rule, so that nothing is installed before the refusal.
install(CODE "
  cmake_path(SET wanted NORMALIZE [[${CMAKE_INSTALL_PREFIX}/]])
  cmake_path(SET given NORMALIZE \"\${CMAKE_INSTALL_PREFIX}/\")
  if(NOT given STREQUAL wanted)
    message(FATAL_ERROR \"This tree is configured for the prefix ${CMAKE_INSTALL_PREFIX}, which its desktop entry \"
                        \"names, not for \${CMAKE_INSTALL_PREFIX}: configure a tree of its own with \"
                        \"-DCMAKE_INSTALL_PREFIX=\${CMAKE_INSTALL_PREFIX} to install there.\")
  endif()")

# `cmake -P BUILD/uninstall.cmake` (with sudo where the install needed it) removes every file listed in the
# install's manifest, then the program's own folders (pictures, documentation) once they are empty. The
# shared folders (bin, the icon theme, applications, man6, ...) stay, as other programs' files live there too.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
