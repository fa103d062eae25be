#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running game through the accessibility bus, as a screen reader does.

Usage: accessibility.py TABLES PID. TABLES is the program that prints the expected names and card texts from
the game's own tables as JSON; PID is the game's process. Needs Debian's python3-pyatspi, a running
accessibility bus, xdotool and DISPLAY. Prints one line per finding. Exits 0 when all is as expected, 1 when
something was not but the game was still told to close with "X", and 2 when it stopped before that.
"""

import json
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    print(f"FAIL: pyatspi is missing ({error}); install python3-pyatspi and run Debian's /usr/bin/python3",
          file=sys.stderr)
    sys.exit(2)

CAPTION = "Зарнавия"
OK_MIN_WIDTH, OK_MIN_HEIGHT = 64, 22  # pixels
WAIT_SECONDS = 30  # every wait polls; this only bounds a hung game

failures = []


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(2)


def expect(condition, message):
    """Records a failure but goes on, so one run shows every fault that does not stop the rest."""
    if not condition:
        print(f"FAIL: {message}", file=sys.stderr)
        failures.append(message)
    return condition


def expect_names(what, found, wanted):
    """The names in any order, each once."""
    missing = sorted(set(wanted) - set(found))
    unexpected = sorted(set(found) - set(wanted))
    twice = sorted({name for name in found if found.count(name) > 1})
    expect(not (missing or unexpected or twice),
           f"the {what}: missing {missing}, unexpected {unexpected}, more than once {twice}")


def wait_for(what, probe):
    """Polls probe() until it returns something true and returns that; fails after WAIT_SECONDS."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            value = probe()
        except GLib.Error:  # an object that went away between two calls
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"{what} within {WAIT_SECONDS} s")
        time.sleep(0.05)


def children(accessible):
    accessible.clearCache()
    return [child for child in accessible if child is not None]


def has_state(accessible, state):
    accessible.clearCache()
    return accessible.getState().contains(state)


def size(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.width, extents.height


def press(accessible):
    """Presses a button through the action interface, as a screen reader's "activate" does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"'{accessible.name}' offers no Press action, only {names}")
    if not action.doAction(names.index("Press")):
        fail(f"the Press action of '{accessible.name}' was refused")


def game_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        if application.name == "zarnavia" and application.get_process_id() == pid:
            return application
    return None


def alerts(application):
    return [child for child in children(application) if child.getRole() == pyatspi.ROLE_ALERT]


def check_card(application, card):
    """Waits for the card as the application's one alert, checks its caption and text, and returns it with
    its OK button."""
    alert = wait_for(f"the card '{card['title']}' as an alert", lambda: alerts(application))
    expect(len(alert) == 1, f"{len(alert)} alerts are open")
    alert = alert[0]
    expect(alert.name == card["title"], f"the alert is named '{alert.name}', expected '{card['title']}'")
    labels = [child for child in children(alert) if child.getRole() == pyatspi.ROLE_LABEL]
    expect([label.name for label in labels] == [card["text"]],
           f"the alert '{alert.name}' reads {[label.name for label in labels]}, expected the card's text")
    buttons = pyatspi.findAllDescendants(alert, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if [button.name for button in buttons] != ["OK"]:
        fail(f"the alert '{alert.name}' holds the buttons {[button.name for button in buttons]}, expected one OK")
    return alert, buttons[0]


def main():
    tables, pid = sys.argv[1], int(sys.argv[2])
    expected = json.loads(subprocess.run([tables], check=True, capture_output=True, text=True).stdout)

    application = wait_for("the application 'zarnavia' on the accessibility bus", lambda: game_application(pid))
    window = wait_for(f"its window '{CAPTION}'",
                      lambda: next((w for w in children(application) if w.name == CAPTION), None))
    print(f"window: role '{window.getRoleName()}', name '{window.name}'")
    items = children(window)

    named = [item for item in items if item.name]
    flags = [item for item in named if item.getRole() != pyatspi.ROLE_PUSH_BUTTON]
    expect_names("flags", [flag.name for flag in flags], expected["flags"])
    for flag in flags:
        expect(has_state(flag, pyatspi.STATE_SHOWING), f"the flag '{flag.name}' is not showing")

    buttons = {item.name: item for item in named if item.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    expect_names("push buttons", [item.name for item in named if item.getRole() == pyatspi.ROLE_PUSH_BUTTON],
                 [row["name"] for row in expected["buttons"]])
    for row in expected["buttons"]:
        button = buttons.get(row["name"])
        if button is not None:
            expect(button.description == row["description"],
                   f"'{row['name']}' is described as '{button.description}', expected '{row['description']}'")
    print(f"the window holds {len(flags)} named flags and {len(buttons)} named push buttons")

    # Return presses the button that has the focus at start: the first in tab order.
    first = min(expected["buttons"], key=lambda row: row["tabIndex"])
    if first["name"] not in buttons:
        fail(f"no push button '{first['name']}'")
    wait_for(f"the window to be active with the focus on '{first['name']}'",
             lambda: has_state(window, pyatspi.STATE_ACTIVE)
             and has_state(buttons[first["name"]], pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "Return"], check=True)
    alert, ok = check_card(application, first["card"])
    width, height = size(ok)
    print(f"card '{alert.name}': alert with its text; OK button {width} x {height} px")
    expect(width >= OK_MIN_WIDTH and height >= OK_MIN_HEIGHT,
           f"the OK button measures {width} x {height} px, at least {OK_MIN_WIDTH} x {OK_MIN_HEIGHT} expected")
    # The card is on the bus once it is shown, which may be before the window manager gives it the keyboard.
    wait_for(f"the card '{alert.name}' to be active with the focus on OK",
             lambda: has_state(alert, pyatspi.STATE_ACTIVE) and has_state(ok, pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for(f"Return to close the card '{alert.name}'", lambda: not alerts(application))

    # The help card, opened and closed through the bus alone.
    help_row = next(row for row in expected["buttons"] if row["card"] and row["card"]["square"] is None)
    press(buttons[help_row["name"]])
    alert, ok = check_card(application, help_row["card"])
    print(f"'{help_row['name']}' pressed through the bus: card '{alert.name}' with its text")
    press(ok)
    wait_for(f"OK pressed through the bus to close the card '{alert.name}'", lambda: not alerts(application))

    # Ends the game; the caller checks the exit status.
    close_row = next(row for row in expected["buttons"] if row["closesGame"])
    press(buttons[close_row["name"]])
    print(f"'{close_row['name']}' pressed through the bus")

    if failures:
        sys.exit(1)


if __name__ == "__main__":
    try:
        main()
    except (GLib.Error, NotImplementedError, LookupError, subprocess.CalledProcessError) as error:
        fail(f"{type(error).__name__}: {error}")
