#!/usr/bin/python3
"""Reads the running calculator through AT-SPI, as a screen reader does.

Checks the window's role and name, every control's role, name and
description in reading order, the default button, the announcement of a new
result and sign, and the error box as an alert that carries its message.
Operands are written and buttons pressed through AT-SPI's own editable-text
and action interfaces. Prints the tree it read; exits 1 on the first fault.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION = "Zarn Calculator"
EVENTS = ("object:text-changed", "object:property-change:accessible-name")

# role, name, description: the window's controls in reading order.
CONTROLS = [
    ("text", "Primeiro operando", ""),
    ("label", "Operação", ""),
    ("text", "Segundo operando", ""),
    ("push button", "=", "Calcular a operação escolhida"),
    ("text", "Resultado", ""),
    ("radio button", "Somar", ""),
    ("push button", "+", "Somar"),
    ("radio button", "Dividir", ""),
    ("push button", "/", "Dividir"),
    ("radio button", "Multiplicar", ""),
    ("push button", "x", "Multiplicar"),
    ("radio button", "Subtrair", ""),
    ("push button", "-", "Subtrair"),
    ("push button", "Limpar", "Limpar os três campos"),
    ("label", "Belmirax Info Services", ""),
]


def fail(message):
    print("accessibility check failed: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds, until):
    """Dispatches AT-SPI events until `until()` holds or `seconds` pass."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def describe(accessible):
    return (accessible.getRoleName(), accessible.name, accessible.description)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%r offers no Press action, only %s" % (button.name, names))
    action.doAction(names.index("Press"))


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    found = []

    def look():
        found[:] = [a for a in children(desktop) if a is not None and a.name == APPLICATION]
        return bool(found)

    if not pump(20, look):
        fail("no application %r on the accessibility bus" % APPLICATION)
    return found[0]


def main():
    events = []

    def record(event):
        events.append((event.type, event.source.name, event.any_data))

    pyatspi.Registry.registerEventListener(record, *EVENTS)

    application = find_application()
    windows = []
    if not pump(10, lambda: windows.extend(children(application)) or windows):
        fail("the application shows no window")
    window = windows[0]
    print("%s %r" % (window.getRoleName(), window.name))
    if (window.getRoleName(), window.name) != ("frame", "Calculadora"):
        fail("the window is %s %r, not frame 'Calculadora'" % (window.getRoleName(), window.name))

    controls = children(window)
    tree = [describe(c) for c in controls]
    for role, name, description in tree:
        print("  %s %r%s" % (role, name, " (%s)" % description if description else ""))
    if tree != CONTROLS:
        fail("the controls read\n  %s\nnot\n  %s" % (tree, CONTROLS))
    by_name = {c.name: c for c in controls}

    default = [c.name for c in controls if c.getState().contains(pyatspi.STATE_IS_DEFAULT)]
    if default != ["="]:
        fail("default buttons %s, not ['=']" % default)

    # Events flow once the program has heard of the listener, which it may
    # miss while it starts: the first operand's own change shows it, and the
    # listener is registered again until it does.
    first = by_name["Primeiro operando"].queryEditableText()
    for _ in range(5):
        first.setTextContents("7")
        if pump(3, lambda: ("object:text-changed:insert", "Primeiro operando", "7") in events):
            break
        pyatspi.Registry.deregisterEventListener(record, *EVENTS)
        pyatspi.Registry.registerEventListener(record, *EVENTS)
        first.setTextContents("")
    else:
        fail("writing the first operand announced nothing: %s" % events)
    by_name["Segundo operando"].queryEditableText().setTextContents("2")
    press(by_name["/"])
    announced = [("object:text-changed:insert", "Resultado", "3.5"),
                 ("object:text-changed:insert", "Operação", "/")]
    if not pump(10, lambda: all(e in events for e in announced)):
        fail("7 / 2 announced %s, not %s" % (events, announced))
    if (text_of(by_name["Resultado"]), text_of(by_name["Operação"])) != ("3.5", "/"):
        fail("7 / 2 reads %r %r" % (text_of(by_name["Resultado"]), text_of(by_name["Operação"])))

    by_name["Segundo operando"].queryEditableText().setTextContents("0")
    press(by_name["/"])
    alerts = []

    def look_for_alert():
        # A window that closes while it is read is gone, not an alert.
        try:
            alerts[:] = [c for c in children(application)
                         if c is not None and c.getRole() == pyatspi.ROLE_ALERT]
        except GLib.GError:
            alerts[:] = []
        return bool(alerts)

    if not pump(10, look_for_alert):
        fail("1 / 0 shows no alert; the application's windows are %s"
             % [describe(c) for c in children(application)])
    alert = alerts[0]
    print("%s %r (%s)" % describe(alert))
    for child in children(alert):
        print("  %s %r" % (child.getRoleName(), child.name))
    expected = ("alert", "Zarn Calculator", "Floating point division by zero.")
    if describe(alert) != expected:
        fail("the error box is %s, not %s" % (describe(alert), expected))
    buttons = [c for c in children(alert) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    for box in children(alert):
        buttons += [c for c in children(box) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if not buttons:
        fail("the alert has no button")
    press(buttons[0])
    if not pump(10, lambda: not look_for_alert()):
        fail("the alert stays after its button was pressed")
    if text_of(by_name["Resultado"]) != "3.5":
        fail("after 7 / 0 the result reads %r, not the old 3.5" % text_of(by_name["Resultado"]))
    print("accessibility check passed: tree, default button, announcements, alert")


if __name__ == "__main__":
    main()
