# Checks of an installed Framolux, shared by the install and package tests; sourced, not run.
# SOURCE_DIR must name the project's source folder.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

ok() {
  echo "ok: $*"
}

# The value of KEY in a desktop entry's main group, as written.
desktop_value() {
  sed -n "s/^$2=//p" "$1"
}

# check_installed_tree ROOT PREFIX: the files under ROOT are an install whose final prefix is PREFIX
# (the same folder for cmake --install, /usr for an unpacked package).
check_installed_tree() {
  local root=$1 prefix=$2
  [ -x "$root/bin/framolux" ] || fail "no program at $root/bin/framolux"

  local picture
  for picture in blu.bmp figlo.bmp figlo2.bmp figlo3.bmp; do
    cmp -s "$SOURCE_DIR/assets/$picture" "$root/share/framolux/$picture" ||
      fail "$root/share/framolux/$picture is missing or differs from assets/$picture"
  done
  ok "program and pictures in $root"

  local size icon described
  for size in 16 32; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/framolux.png
    [ -f "$icon" ] || fail "no icon at $icon"
    # Format, size, PNG colour type (3: palette) and the number of colours it uses.
    described=$(identify -format '%m %w %h %[png:IHDR.color-type-orig] %k' "$icon")
    local format width height colour_type colours
    read -r format width height colour_type colours <<<"$described"
    [ "$format $width $height $colour_type" = "PNG $size $size 3" ] ||
      fail "$icon is '$described', wanted a ${size}x${size} palette PNG"
    [ "$colours" -le 256 ] || fail "$icon has $colours colours"
  done
  ok "icons: palette PNGs of 16x16 and 32x32"

  local entry=$root/share/applications/framolux.desktop
  [ -f "$entry" ] || fail "no desktop entry at $entry"
  local complaints
  complaints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $complaints"
  [ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
  [ "$(desktop_value "$entry" Path)" = "$prefix/share/framolux" ] ||
    fail "Path= is '$(desktop_value "$entry" Path)', wanted $prefix/share/framolux"
  [ "$(desktop_value "$entry" Exec)" = "$prefix/bin/framolux" ] ||
    fail "Exec= is '$(desktop_value "$entry" Exec)', wanted $prefix/bin/framolux"
  [ "$(desktop_value "$entry" Icon)" = framolux ] || fail "Icon= is '$(desktop_value "$entry" Icon)'"
  ok "desktop entry valid, started in $prefix/share/framolux"

  local page=$root/share/man/man6/framolux.6 warnings
  [ -f "$page" ] || fail "no manual page at $page"
  warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
  ok "manual page formats without warnings"
}
