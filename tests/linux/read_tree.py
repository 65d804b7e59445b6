#!/usr/bin/python3
"""Reads a program's window as a screen reader does, through AT-SPI.

    read_tree.py <pid> <caption> [--press <button name>]

Waits until the application with process id <pid> shows a window whose name
is <caption>, then prints that window and everything under it, one accessible
a line, indented by two spaces a level, as tab-separated fields:

    role  name  focusable|-  description

with a backslash in a text written as two, a line break as backslash and n.
With --press, then presses the push button of that name through its AT-SPI
action, as a reader's user would. Exits 1 when no such window shows in time.

Runs on Debian's own Python with python3-pyatspi; the AT-SPI bus is found as
any client finds it (AT_SPI_BUS_ADDRESS, the X server's root window, the
session bus).
"""
import sys
import time

import pyatspi

DEADLINE_S = 30


def fail(message):
    print(f"read_tree.py: {message}", file=sys.stderr)
    sys.exit(1)


def escaped(text):
    return (text or "").replace("\\", "\\\\").replace("\n", "\\n")


def window_of(pid, caption):
    desktop = pyatspi.Registry.getDesktop(0)
    # What a client has once read is kept (the applications, an application's
    # windows) and brought up to date by events; asked afresh, it also holds
    # what came before those events were listened to.
    desktop.clear_cache()
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        app.clear_cache()
        for window in app:
            if window is not None and window.name == caption:
                return window
    return None


def shown():
    """The applications and their windows that the reader finds, to tell why none fits."""
    desktop = pyatspi.Registry.getDesktop(0)
    return [(app.get_process_id(), app.name, [window.name for window in app]) for app in desktop if app is not None]


def lines(accessible, depth=0):
    focusable = accessible.getState().contains(pyatspi.STATE_FOCUSABLE)
    yield "\t".join(["  " * depth + accessible.getRoleName(), escaped(accessible.name),
                     "focusable" if focusable else "-", escaped(accessible.description)])
    for index, child in enumerate(accessible):
        # A child must name the same parent that lists it, or a reader going
        # up from the focus would find layers that going down does not.
        if child.parent != accessible or child.getIndexInParent() != index:
            fail(f"{child.getRoleName()} {child.name!r} does not name its parent back")
        yield from lines(child, depth + 1)


def press(window, name):
    for child in window:
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == name:
            action = child.queryAction()
            for i in range(action.nActions):
                if action.getName(i).lower() == "press":
                    action.doAction(i)
                    return
            fail(f"push button {name!r} has no press action: {[action.getName(i) for i in range(action.nActions)]}")
    fail(f"no push button {name!r}")


def main():
    if len(sys.argv) not in (3, 5) or (len(sys.argv) == 5 and sys.argv[3] != "--press"):
        fail("usage: read_tree.py <pid> <caption> [--press <button name>]")
    pid, caption = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + DEADLINE_S
    window = None
    while window is None:
        if time.monotonic() > deadline:
            fail(f"no window {caption!r} of process {pid} within {DEADLINE_S} s; shown: {shown()}")
        window = window_of(pid, caption)
        if window is None:
            time.sleep(0.1)
    for line in lines(window):
        print(line)
    sys.stdout.flush()
    if len(sys.argv) == 5:
        press(window, sys.argv[4])


if __name__ == "__main__":
    main()
