#!/usr/bin/python3
"""The tea shop in the real program on Xvfb, read over AT-SPI as a screen
reader reads it: every page brought forward in turn through its navigation
link, its tree checked (the objects of each kind of page there, named, placed
inside the window), then the program ended while the bridge is active.

Starts what it needs itself: Xvfb, a private session bus, the accessibility
bus, and the program with a home and data folders of its own.

    check_tree.py WEBLOOM_BINARY SITE_FOLDER
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DUMP = os.path.join(HERE, "..", "support", "dump_accessible_tree.py")
DEADLINE = 60  # seconds for each thing awaited


def wait_for(what, check):
    """Asks check until it answers something, within the deadline."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        found = check()
        if found:
            return found
        time.sleep(0.05)
    raise SystemExit("gave up waiting for " + what)


def start_display(processes):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    processes.append(xvfb)
    os.close(write)
    with os.fdopen(read) as answer:
        return ":" + answer.readline().strip()


def start_session_bus(processes, env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=env)
    processes.append(bus)
    return bus.stdout.readline().strip()


def main():
    binary, site = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="webloom-atspi-")
    processes = []
    try:
        env = dict(os.environ)
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(variable, None)
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "WEBLOOM_LOG": os.path.join(work, "pxlog.txt"),
            "WEBLOOM_SETTINGS": os.path.join(work, "settings.ini"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "NO_AT_BRIDGE": "0",
        })
        env["DISPLAY"] = start_display(processes)
        env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, env)
        processes.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
            stderr=subprocess.DEVNULL))
        # pyatspi finds its buses through the environment of this process.
        os.environ.update(env)
        sys.path.insert(0, os.path.dirname(DUMP))
        import dump_accessible_tree as dump
        import pyatspi

        copy = os.path.join(work, "teashop")
        shutil.copytree(site, copy)
        program = subprocess.Popen([binary, os.path.join(copy, "teashop.qor")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(program)

        def pages():
            found = dump.find_program("webloom")
            if found is None:
                return None
            trees = dump.pages(dump.tree(found))
            return (found, trees) if len(trees) == 4 else None

        failures = []

        def check(condition, message):
            if not condition:
                failures.append(message)

        expected = {
            "home": [("heading", None), ("text", None), ("image", None)],
            "about_us": [("heading", "About us"), ("image", "Our shop in the high street")],
            "products": [("panel", "Products"), ("push button", "Add a product"),
                         ("panel", "Tea pot"), ("push button", "Edit product"),
                         ("label", "£9.99")],
            "basket": [("panel", "Basket"), ("label", "Your basket is empty."),
                       ("push button", "Send order by e-mail")],
        }
        for page, wanted in expected.items():
            found, trees = wait_for("the four pages on the bus", pages)
            window = dump.window_extents(found)
            # Brought forward as a screen reader's user does: Press on its link.
            shown = next(t for t in trees if "showing" in t["states"])
            link = next((c for c in shown["children"] if c["role"] == "link"
                         and c["name"].replace(" ", "_") == page), None)
            check(link is not None, "no link to %s on %s" % (page, shown["name"]))
            if link is not None and not shown["name"].endswith("/" + page):
                press(found, shown["name"], link["name"], pyatspi)

            def front():
                _, now = wait_for("the pages", pages)
                tree = next((t for t in now if t["name"].endswith("/" + page)), None)
                return tree if tree and "showing" in tree["states"] else None
            tree = wait_for(page + " in front", front)

            everything = list(walk(tree))
            for role, name in wanted:
                check(any(n["role"] == role and (name is None or n["name"] == name)
                          for n in everything), "%s: no %s %r" % (page, role, name))
            links = [n["name"] for n in everything if n["role"] == "link"]
            check(links == ["home", "about us", "products", "basket"],
                  "%s: links %r" % (page, links))
            for node in everything:
                label = "%s: %s %r" % (page, node["role"], node["name"])
                check(node["name"] != "", label + " has no name")
                if "showing" not in node["states"]:
                    continue
                check(node["extents"] is not None and inside(node["extents"], window),
                      "%s at %r, outside the window %r" % (label, node["extents"], window))
                if node["role"] == "push button" and page == "basket":
                    check("disabled" in node["states"], label + " acts in the editor")

        # The program ends as at logging out, its pages closing while the
        # bridge is active: no crash, nothing asked of an unchanged site.
        check(program.poll() is None, "the program ended while read")
        program.send_signal(signal.SIGTERM)
        code = program.wait(timeout=DEADLINE)
        check(code == 0, "the program ended with %r" % code)

        for failure in failures:
            print("FAIL:", failure)
        print("%d pages checked, %d failures" % (len(expected), len(failures)))
        return 1 if failures else 0
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


def walk(tree):
    for child in tree["children"]:
        yield child
        yield from walk(child)


def inside(extents, window):
    x, y, width, height = extents
    wx, wy, ww, wh = window
    return width > 0 and height > 0 and x >= wx and y >= wy and x + width <= wx + ww \
        and y + height <= wy + wh


def press(program, page, link, pyatspi):
    frame = pyatspi.findDescendant(
        program, lambda each: each.getRoleName() == "document frame" and each.name == page)
    target = pyatspi.findDescendant(
        frame, lambda each: each.getRoleName() == "link" and each.name == link)
    target.queryAction().doAction(0)


if __name__ == "__main__":
    sys.exit(main())
