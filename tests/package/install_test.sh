#!/usr/bin/env bash
# cmake --install from the build tree: the layout, a desktop entry that names this very prefix, and the
# program started from that entry in an X server of the test's own.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
BUILD_DIR=$1 SOURCE_DIR=$2 SCRATCH=$3
here=$(dirname "$0")
source "$here/installed_tree.sh"
source "$here/x_session.sh"

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
trap stop_x_session EXIT

prefix=$SCRATCH/prefix
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$SCRATCH/install.log" || fail "cmake --install: $(cat "$SCRATCH/install.log")"
check_installed_tree "$prefix" "$prefix"

# A prefix that needs quoting in Exec= still gives a valid entry.
spaced="$SCRATCH/with space"
cmake --install "$BUILD_DIR" --prefix "$spaced" >>"$SCRATCH/install.log"
entry="$spaced/share/applications/framolux.desktop"
{ complaints=$(desktop-file-validate "$entry" 2>&1) && [ -z "$complaints" ]; } || fail "desktop-file-validate: $complaints"
[ "$(desktop_value "$entry" Exec)" = "\"$spaced/bin/framolux\"" ] || fail "Exec= is '$(desktop_value "$entry" Exec)'"
[ "$(desktop_value "$entry" Path)" = "$spaced/share/framolux" ] || fail "Path= is '$(desktop_value "$entry" Path)'"
ok "a prefix with a blank gives a quoted Exec= and a valid entry"

start_x_session "$SCRATCH/x"
run_from_desktop_entry "$prefix/share/applications/framolux.desktop" "$SCRATCH/program.log"
echo "install test passed"
