#!/usr/bin/python3
# Prints what one program shows, read from the accessibility bus: its windows' names, menus with check marks, boxes.
#
# Usage: a11y_read.py PID
# One line per object, its kind and its texts separated by tabs, in the order the program holds them:
#   frame   NAME            a top-level window and its name (the caption)
#   menu    NAME            an entry of a window's menu bar
#   item    NAME  checked   an item of that entry's drop-down menu: "checked" or "unchecked"
#   alert   NAME            a message box and its title
#   label   TEXT            a text the box shows
#   button  NAME            a button of the box
# Exits 1, printing the reason, while the program has not joined the bus or when it leaves it mid-read.
# The system interpreter is named because the accessibility bindings are installed for it alone.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def checked(node):
    return "checked" if node.get_state_set().contains(Atspi.StateType.CHECKED) else "unchecked"


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def outline(node, lines):
    role = node.get_role()
    name = node.get_name()
    if role == Atspi.Role.FRAME:
        lines.append(f"frame\t{name}")
    elif role == Atspi.Role.MENU_BAR:
        for entry in children(node):
            lines.append(f"menu\t{entry.get_name()}")
            for popup in children(entry):
                lines.extend(f"item\t{item.get_name()}\t{checked(item)}" for item in children(popup))
        return
    elif role in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
        lines.append(f"alert\t{name}")
    elif role == Atspi.Role.LABEL:
        lines.append(f"label\t{name}")
    elif role == Atspi.Role.PUSH_BUTTON:
        lines.append(f"button\t{name}")
    for child in children(node):
        outline(child, lines)


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        sys.exit("usage: a11y_read.py PID")
    pid = int(sys.argv[1])
    try:
        desktop = Atspi.get_desktop(0)
        programs = [app for app in children(desktop) if app.get_process_id() == pid]
        if not programs:
            sys.exit(f"a11y_read: process {pid} is not on the accessibility bus")
        lines = []
        outline(programs[0], lines)
    except GLib.Error as error:
        sys.exit(f"a11y_read: process {pid}: {error.message}")
    print("\n".join(lines))


main()
