#!/usr/bin/env bash
# The install from source as the README gives it, from a release tree configured for a prefix in the scratch
# folder (with a blank in it, which Exec= must quote): the manifest lists every installed file, the layout,
# the program started from its desktop entry in an X server of the test's own, a refused install to another
# prefix, and the uninstall, which leaves no file behind.
# Usage: install_test.sh TREE SOURCE_DIR SCRATCH_DIR PREFIX VERSION
set -euo pipefail
TREE=$1 SOURCE_DIR=$2 SCRATCH=$3 PREFIX=$4 VERSION=$5
here=$(dirname "$0")
source "$here/installed_tree.sh"
source "$here/desktop_launch.sh"

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
trap stop_desktop_session EXIT

# Every file and link under DIR, one a line, sorted.
files_under() {
  find "$1" \( -type f -o -type l \) -print | sort
}

cmake --install "$TREE" >"$SCRATCH/install.log" || fail "cmake --install: $(cat "$SCRATCH/install.log")"
manifest=$TREE/install_manifest.txt
unlisted=$(comm -23 <(files_under "$PREFIX") <(sort "$manifest"))
[ -z "$unlisted" ] || fail "installed but not in install_manifest.txt: $unlisted"
[ "$(files_under "$PREFIX")" = "$(sort "$manifest")" ] || fail "install_manifest.txt lists files not installed"
pass "install_manifest.txt lists all $(wc -l <"$manifest") installed files"
check_installed_tree "$PREFIX" "$PREFIX" "\"$PREFIX/bin/framolux\""

# The desktop entry names the configured prefix, so an install elsewhere is refused before any file lands.
elsewhere=$SCRATCH/elsewhere
if cmake --install "$TREE" --prefix "$elsewhere" >"$SCRATCH/elsewhere.log" 2>&1; then
  fail "cmake --install --prefix $elsewhere succeeded, with a desktop entry that names $PREFIX"
fi
# CMake wraps the message; read it as one line.
tr -s ' \n' '  ' <"$SCRATCH/elsewhere.log" | grep -qF "configured for the prefix $PREFIX, " || fail "no reason given: $(cat "$SCRATCH/elsewhere.log")"
[ ! -e "$elsewhere" ] || fail "the refused install left: $(files_under "$elsewhere")"
pass "an install to another prefix is refused, and installs nothing"

start_desktop_session "$SCRATCH/x"
run_from_desktop_entry "$PREFIX/share/applications/$APP_ID.desktop" "$SCRATCH/program.log"
stop_desktop_session

cmake -P "$TREE/uninstall.cmake" >"$SCRATCH/uninstall.log" || fail "uninstall: $(cat "$SCRATCH/uninstall.log")"
left=$(files_under "$PREFIX")
[ -z "$left" ] || fail "the uninstall left: $left"
own=$(find "$PREFIX" -name '*framolux*')
[ -z "$own" ] || fail "the uninstall left the program's folders: $own"
pass "the uninstall removed every file and the program's own folders"
echo "install test passed"
