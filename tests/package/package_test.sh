#!/usr/bin/env bash
# The Debian package made by CPack from a release tree configured as the README says: built with Debian's
# hardening flags, lintian's verdict, its name, control fields and files; then, as root, installed with
# apt-get, started from its desktop entry in an X server of the test's own, and removed.
# Usage: package_test.sh TREE SOURCE_DIR SCRATCH_DIR VERSION
set -euo pipefail
TREE=$1 SOURCE_DIR=$2 SCRATCH=$3 VERSION=$4
here=$(dirname "$0")
source "$here/installed_tree.sh"
source "$here/desktop_launch.sh"

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
installed_by_us=false
cleanup() {
  stop_desktop_session
  if $installed_by_us; then
    apt-get remove -y -qq -o DPkg::Lock::Timeout=120 framolux >"$SCRATCH/remove.log" 2>&1 ||
      echo "FAIL: apt-get remove framolux: $(cat "$SCRATCH/remove.log")" >&2
  fi
}
trap cleanup EXIT

# Every compilation of the program's own code with Debian's hardening flags; lintian sees only some of them
# in the program. CMake writes each entry's "command" before its "file".
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
  unhardened=$(awk -v flag=" $flag " -v ours="\"$SOURCE_DIR/src/" '/"command":/ { command = $0 " " }
    /"file":/ && index($0, ours) && !index(command, flag) { print }' "$TREE/compile_commands.json")
  [ -z "$unhardened" ] || fail "compiled without $flag: $unhardened"
done
grep -qF "\"$SOURCE_DIR/src/" "$TREE/compile_commands.json" || fail "no compilation of src/ in $TREE/compile_commands.json"
pass "the program's code compiled with -D_FORTIFY_SOURCE=2 and -fstack-protector-strong"

cpack --config "$TREE/CPackConfig.cmake" -B "$SCRATCH/cpack" >"$SCRATCH/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$SCRATCH/cpack.log")"
package=$SCRATCH/cpack/framolux_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$package" ] || fail "no $package; cpack made: $(ls "$SCRATCH/cpack")"
pass "built $(basename "$package")"

# Every remark counts: errors and warnings, and the infos, which are fixed or overridden with a reason.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$package" >"$SCRATCH/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$SCRATCH/lintian.log")"
pass "lintian --pedantic --display-info: no remark"

field() {
  dpkg-deb --field "$package" "$1"
}
{ [ "$(field Package)" = framolux ] && [ "$(field Version)" = "$VERSION" ]; } || fail "package $(field Package) $(field Version)"
for key in Maintainer Description Section; do
  [ -n "$(field "$key")" ] || fail "no $key field"
done
[ -z "$(field Homepage)" ] || fail "Homepage: $(field Homepage)"
depends=$(field Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
pass "Depends: $depends"
# Beside XWayland the program runs on X11; a compositor without it needs the toolkit's Wayland platform.
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends), not qt6-wayland"

dpkg-deb -x "$package" "$SCRATCH/root"
unexpected=$(cd "$SCRATCH/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$unexpected" ] || fail "files outside /usr: $unexpected"
check_installed_tree "$SCRATCH/root/usr" /usr /usr/bin/framolux

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED the install from the package: it needs root (apt-get install changes this machine)"
  echo "package test passed"
  exit 0
fi
# One machine has one /usr: test runs from other build trees wait for this one's install and removal.
exec 9>"${TMPDIR:-/tmp}/framolux-package-test.lock"
flock --wait 180 9 || fail "another run of this test held the install lock for 3 minutes"
if dpkg-query -W -f='${Status}' framolux 2>/dev/null | grep -q "install ok installed"; then
  echo "note: replacing the framolux package already installed here; this test removes it at the end"
fi
installed_by_us=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 \
  "$package" >"$SCRATCH/apt.log" 2>&1 || fail "apt-get install: $(cat "$SCRATCH/apt.log")"
[ -x /usr/bin/framolux ] || fail "no /usr/bin/framolux after installing the package"
pass "installed with apt-get"

start_desktop_session "$SCRATCH/x"
run_from_desktop_entry "/usr/share/applications/$APP_ID.desktop" "$SCRATCH/program.log"
stop_desktop_session

apt-get remove -y -qq -o DPkg::Lock::Timeout=120 framolux >"$SCRATCH/remove.log" 2>&1 ||
  fail "apt-get remove: $(cat "$SCRATCH/remove.log")"
installed_by_us=false
left=$(cd "$SCRATCH/root" && find . ! -type d -printf '/%P\n' | while read -r file; do [ ! -e "$file" ] || echo "$file"; done)
[ -z "$left" ] || fail "files left after removal: $left"
pass "removed again"
echo "package test passed"
