# Install-time step: writes the desktop entry with the program and the pictures' folder under the prefix the
# install really uses (cmake --install --prefix, or the package's), and installs it like any other file.
# Expects TEMPLATE, STAGING_DIR, BINDIR, PICTURES_DIR and APPLICATIONS_DIR (the last three as GNUInstallDirs
# gives them, relative to the prefix or absolute).
cmake_path(ABSOLUTE_PATH BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE bin_folder)
cmake_path(ABSOLUTE_PATH PICTURES_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE pictures)
cmake_path(ABSOLUTE_PATH APPLICATIONS_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE applications)
cmake_path(APPEND bin_folder framolux OUTPUT_VARIABLE program)

# Exec names the program by its full path, so a prefix outside PATH works too. A path of plain characters
# stands bare; any other is quoted, with ", `, $ and \ escaped inside the quotes.
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(exec "${program}")
else()
  string(REGEX REPLACE [=[(["`$\])]=] [=[\\\1]=] quoted "${program}")
  set(exec "\"${quoted}\"")
endif()
# Every string value of a desktop entry writes a backslash as two.
string(REPLACE [=[\]=] [=[\\]=] DESKTOP_EXEC "${exec}")
string(REPLACE [=[\]=] [=[\\]=] DESKTOP_PATH "${pictures}")

# Named after the destination, so installs to different places from one build tree do not share the file.
string(MD5 destination "$ENV{DESTDIR}${applications}")
set(staged "${STAGING_DIR}/framolux-${destination}.desktop")
configure_file("${TEMPLATE}" "${staged}" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE RENAME framolux.desktop FILES "${staged}")
file(REMOVE "${staged}")
