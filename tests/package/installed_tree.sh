# Checks of an installed Framolux, shared by the install and package tests; sourced, not run.
# SOURCE_DIR must name the project's source folder and VERSION the project's version.

# The application's id, which names the desktop entry and the software centres' listing (desktop/).
APP_ID=invalid.framolux.framolux
ICON_SIZES="16 32 48 64 128 256"

source "$SOURCE_DIR/scripts/lib/checks.sh"

# The value of KEY in a desktop entry's main group, as written.
desktop_value() {
  sed -n "s/^$2=//p" "$1"
}

# The date of the changelog's latest entry, as YYYY-MM-DD, and its version; from the installed copy.
changelog_field() {
  gzip -dc "$1" | dpkg-parsechangelog -l - -S "$2"
}

# check_installed_tree ROOT PREFIX EXEC: the files under ROOT are an install whose final prefix is PREFIX
# (the same folder for cmake --install, /usr for an unpacked package), and whose desktop entry reads Exec=EXEC.
check_installed_tree() {
  local root=$1 prefix=$2 exec=$3
  [ -x "$root/bin/framolux" ] || fail "no program at $root/bin/framolux"

  local picture
  for picture in blu.bmp figlo.bmp figlo2.bmp figlo3.bmp; do
    cmp -s "$SOURCE_DIR/assets/$picture" "$root/share/framolux/$picture" ||
      fail "$root/share/framolux/$picture is missing or differs from assets/$picture"
  done
  pass "program and pictures in $root"

  local size icon described
  for size in $ICON_SIZES; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/framolux.png
    [ -f "$icon" ] || fail "no icon at $icon"
    cmp -s "$icon" "$SOURCE_DIR/assets/framolux-${size}x${size}.png" || fail "$icon differs from assets/"
    # Format, size, PNG colour type (3: palette) and the number of colours it uses.
    described=$(identify -format '%m %w %h %[png:IHDR.color-type-orig] %k' "$icon")
    local format width height colour_type colours
    read -r format width height colour_type colours <<<"$described"
    [ "$format $width $height $colour_type" = "PNG $size $size 3" ] ||
      fail "$icon is '$described', wanted a ${size}x${size} palette PNG"
    [ "$colours" -le 256 ] || fail "$icon has $colours colours"
  done
  pass "icons: palette PNGs of $ICON_SIZES pixels square"

  local entry=$root/share/applications/$APP_ID.desktop
  [ -f "$entry" ] || fail "no desktop entry at $entry"
  local complaints
  complaints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $complaints"
  [ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
  [ "$(desktop_value "$entry" Path)" = "$prefix/share/framolux" ] ||
    fail "Path= is '$(desktop_value "$entry" Path)', wanted $prefix/share/framolux"
  [ "$(desktop_value "$entry" Exec)" = "$exec" ] || fail "Exec= is '$(desktop_value "$entry" Exec)', wanted $exec"
  [ "$(desktop_value "$entry" Icon)" = framolux ] || fail "Icon= is '$(desktop_value "$entry" Icon)'"
  pass "desktop entry valid, started in $prefix/share/framolux"

  local page=$root/share/man/man6/framolux.6.gz warnings
  [ -f "$page" ] || fail "no manual page at $page"
  warnings=$(gzip -dc "$page" | groff -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
  pass "manual page compressed, formats without warnings"

  local doc=$root/share/doc/framolux
  [ -f "$doc/copyright" ] || fail "no $doc/copyright"
  [ "$(head -n1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "$doc/copyright is not in the machine-readable format"
  [ "$(changelog_field "$doc/changelog.gz" Version)" = "$VERSION" ] ||
    fail "the changelog's latest entry is $(changelog_field "$doc/changelog.gz" Version), the project $VERSION"
  pass "copyright and changelog of $VERSION"

  check_metainfo "$root/share/metainfo/$APP_ID.metainfo.xml" "$(date -u -d "$(changelog_field "$doc/changelog.gz" Date)" +%F)"
}

# check_metainfo FILE DATE: the listing validates, names the desktop entry, and its latest release is this
# version on DATE. Without network: its screenshot's address cannot be fetched (see docs/install.md).
check_metainfo() {
  local metainfo=$1 date=$2 report
  [ -f "$metainfo" ] || fail "no listing at $metainfo"
  report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  local id launchable release
  id=$(xmllint --xpath 'string(/component/id)' "$metainfo")
  launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
  release=$(xmllint --xpath 'concat(/component/releases/release[1]/@version, " ", /component/releases/release[1]/@date)' \
    "$metainfo")
  [ "$id $launchable" = "$APP_ID $APP_ID.desktop" ] || fail "listing id '$id', launchable '$launchable'"
  [ "$release" = "$VERSION $date" ] || fail "the listing's latest release is '$release', wanted '$VERSION $date'"
  pass "listing validates, names $APP_ID.desktop, release $VERSION of $date"
}
