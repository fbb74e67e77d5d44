#!/usr/bin/python3
"""Prints what a screen reader sees of a running Webloom over AT-SPI.

Finds the program ("webloom") on the accessibility bus of the session in
DBUS_SESSION_BUS_ADDRESS and prints its tree: one object a line, indented by
depth, with its role, name, states and place on the screen (x, y, width,
height), and a text object's text. With --pages, only the page views
(documents) and what they hold; with --json, the same as JSON for a checker.
"""

import argparse
import json
import sys

import pyatspi

# States worth reading; the rest (sensitive, enabled, ...) are almost always set.
STATES = {
    pyatspi.STATE_FOCUSABLE: "focusable",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_EDITABLE: "editable",
    pyatspi.STATE_VISIBLE: "visible",
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_SELECTED: "selected",
}
DISABLED = "disabled"


def find_program(name):
    """The first program whose name starts with name, in any case (the
    program calls itself "Webloom1")."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        program = desktop.getChildAtIndex(index)
        if program is not None and (program.name or "").lower().startswith(name.lower()):
            return program
    return None


def describe(node):
    """The facts of one object, as a dictionary."""
    states = node.getState()
    seen = [word for state, word in STATES.items() if states.contains(state)]
    if not states.contains(pyatspi.STATE_ENABLED):
        seen.append(DISABLED)
    facts = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "states": seen,
        "extents": None,
        "text": None,
        "actions": [],
        "children": [],
    }
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        facts["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        facts["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        facts["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    return facts


def tree(node, depth=0, limit=60):
    facts = describe(node)
    if depth < limit:
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                facts["children"].append(tree(child, depth + 1, limit))
    return facts


def pages(facts):
    """The page views (documents) below facts."""
    if facts["role"] == "document frame":
        return [facts]
    found = []
    for child in facts["children"]:
        found.extend(pages(child))
    return found


def window_extents(program):
    """The main window's place on the screen."""
    for index in range(program.childCount):
        window = program.getChildAtIndex(index)
        if window is not None and window.getRoleName() == "frame":
            box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return [box.x, box.y, box.width, box.height]
    return None


def print_tree(facts, depth=0, out=sys.stdout):
    words = ["  " * depth + facts["role"], repr(facts["name"])]
    if facts["states"]:
        words.append("[" + " ".join(facts["states"]) + "]")
    if facts["extents"] is not None:
        words.append("@%d,%d %dx%d" % tuple(facts["extents"]))
    if facts["description"]:
        words.append("(" + facts["description"] + ")")
    if facts["actions"]:
        words.append("actions: " + ",".join(facts["actions"]))
    if facts["text"] is not None and facts["text"] != facts["name"]:
        words.append("text: " + repr(facts["text"]))
    print(" ".join(words), file=out)
    for child in facts["children"]:
        print_tree(child, depth + 1, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="webloom", help="the program's name on the bus")
    parser.add_argument("--pages", action="store_true", help="only the page views")
    parser.add_argument("--json", action="store_true", help="JSON instead of indented lines")
    arguments = parser.parse_args()

    program = find_program(arguments.program)
    if program is None:
        print("%s is not on the accessibility bus" % arguments.program, file=sys.stderr)
        return 1
    whole = tree(program)
    shown = pages(whole) if arguments.pages else [whole]
    if arguments.json:
        json.dump({"window": window_extents(program), "trees": shown}, sys.stdout, indent=1)
        print()
    else:
        for facts in shown:
            print_tree(facts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
