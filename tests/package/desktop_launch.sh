# The installed program started from its desktop entry as a desktop starts it, in an X server of the
# test's own (scripts/lib/xsession.sh); sourced. Needs fail and pass (installed_tree.sh).
source "$SOURCE_DIR/scripts/lib/xsession.sh"

# start_desktop_session FOLDER: the X server with its window manager; the program's home is in FOLDER too.
start_desktop_session() {
  mkdir -p "$1/home"
  export HOME=$1/home
  xsession_start "$1" || fail "no X session"
  pass "X server on $DISPLAY with openbox"
}

# Ends the program, if it still runs, and the session; safe to call more than once.
stop_desktop_session() {
  stop_pid "${FRAMOLUX_PID:-}"
  FRAMOLUX_PID=""
  xsession_stop
}

# The command line of a desktop entry's Exec=: its string escapes undone, then split at blanks outside
# quotes, inside which \", \`, \$ and \\ stand for the character (the desktop entry's rules, which are the
# shell's for double quotes). The entry must hold no field code, which only file managers fill in.
desktop_command() {
  local exec
  exec=$(desktop_value "$1" Exec)
  exec=${exec//\\\\/\\}
  [[ "$exec" != *%* ]] || fail "Exec= holds a field code: $exec"
  eval "DESKTOP_COMMAND=($exec)"
}

# The message box titled after the program, which it shows before its window when a picture cannot be read.
failure_box() {
  xdotool search --onlyvisible --name '^framolux$' 2>/dev/null | head -n 1
}

window_or_failure() {
  FRAMOLUX_WINDOW=$(framolux_window)
  [ -n "$FRAMOLUX_WINDOW" ] || [ -n "$(failure_box)" ] || ! framolux_running
}

shows_frame_rate() {
  [[ "$(caption_of "$FRAMOLUX_WINDOW")" == "Framolux "*" FPS; Click to start, Press [Return] to exit" ]]
}

# window_icon_alphas WINDOW: for each of the window's icons, "WIDTHxHEIGHT CORNER MIDDLE", the alpha of its
# top-left pixel and of its middle one, one icon a line, smallest first. The property holds each icon as
# its width, its height and then its pixels, ARGB, row by row.
window_icon_alphas() {
  xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^_NET_WM_ICON=//' | tr ',' '\n' |
    awk '{ values[n++] = $1 }
         END {
           for (at = 0; at + 2 <= n; at += 2 + w * h) {
             w = values[at]; h = values[at + 1]
             middle = values[at + 2 + int(h / 2) * w + int(w / 2)]
             print w "x" h, int(values[at + 2] / 16777216), int(middle / 16777216)
           }
         }' | sort -n
}

# run_from_desktop_entry ENTRY LOG: starts Exec= in Path=, checks the window and its icons, ends the program
# with Return and expects exit code 0.
run_from_desktop_entry() {
  local entry=$1 log=$2
  desktop_command "$entry"
  [ ${#DESKTOP_COMMAND[@]} -eq 1 ] || fail "Exec= is not the program alone: ${DESKTOP_COMMAND[*]}"
  framolux_start "${DESKTOP_COMMAND[0]}" "$(desktop_value "$entry" Path)" "$log"
  wait_until 60 window_or_failure || fail "no window within 60 s"
  [ -z "$(failure_box)" ] || fail "the program reported a failure in a message box (were its pictures found?)"
  [ -n "$FRAMOLUX_WINDOW" ] || fail "the program ended before its window showed: $(tail -n 20 "$log")"
  wait_until 10 shows_frame_rate || fail "the caption reads '$(caption_of "$FRAMOLUX_WINDOW")'"
  pass "window $FRAMOLUX_WINDOW shows the frame-rate caption"

  # Title bars and task switchers take the window's own icons; menus and launchers the installed theme's.
  local icons
  icons=$(xprop -id "$FRAMOLUX_WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
  [ "$icons" = "Icon (16 x 16) Icon (32 x 32) " ] || fail "the window carries the icons '$icons', wanted 16x16 and 32x32"
  local alphas
  alphas=$(window_icon_alphas "$FRAMOLUX_WINDOW")
  [ "$alphas" = $'16x16 0 255\n32x32 0 255' ] ||
    fail "the window's icons have these alphas in the corner and the middle, not 0 and 255:"$'\n'"$alphas"
  pass "window icon in 16x16 and 32x32, the face opaque on a transparent ground"

  local class
  class=$(xprop -id "$FRAMOLUX_WINDOW" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  [ "$class" = "$(desktop_value "$entry" StartupWMClass)" ] ||
    fail "the window's class is '$class', the entry's StartupWMClass '$(desktop_value "$entry" StartupWMClass)'"
  pass "the window's class $class is the entry's StartupWMClass"

  focus "$FRAMOLUX_WINDOW" || fail "the window gets no focus"
  press Return
  framolux_wait_exit 30 || fail "the program did not end within 30 s of Return"
  [ "$FRAMOLUX_EXIT" -eq 0 ] || fail "exit code $FRAMOLUX_EXIT after Return: $(tail -n 20 "$log")"
  pass "Return ended the program with exit code 0"
}
