#!/usr/bin/python3
"""The editor lays each page out as the published page is laid out: for every
page of a site, each part's place in the editor (as its accessible object
tells a screen reader) is set against the same part's box on the published
page in headless Chromium, and every two parts must stand the same way to
each other on both sides (above, below, left of, right of, overlapping).

    layout_agreement.py --webloom BUILD/bin/webloom --places BUILD/bin/webloom_tests \\
        --site tests/data/allstyles [--shots DIR] [--tolerance 4]

The editor's places come from the test EditorPlaces.* of the test binary,
which opens the site (tests/data/allstyles, always: the test knows its own
site) in the real program offscreen. The page is rendered with
`webloom --render`. Each disagreeing pair is printed with both boxes, and each
part found on one side only is listed; the exit status is 1 when there are any.
--self-test checks the comparison itself on made-up boxes.
"""

import argparse
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.support.ui import WebDriverWait

from headless_chromium import DESKTOP, start_browser

WAIT_SECONDS = 20
BANNER = "stdmain1_logo"  # the banner's name in every layout sheet
# The kinds of element whose buttons are the editor's own: a product's click
# box, and the catalogue's box that adds a product.
EDITING_AIDS = {"CClickBox", "CCatalogueScreen"}


class Failure(Exception):
    pass


def isolated_environment(scratch):
    """The program kept away from the user's settings, log and documents."""
    env = dict(os.environ)
    env.update(
        QT_QPA_PLATFORM="offscreen",
        HOME=str(scratch / "home"),
        WEBLOOM_SETTINGS=str(scratch / "settings.ini"),
        WEBLOOM_LOG=str(scratch / "pxlog.txt"),
        XDG_CONFIG_HOME=str(scratch / "config"),
        XDG_DATA_HOME=str(scratch / "data"),
        XDG_CACHE_HOME=str(scratch / "cache"),
    )
    return env


def run_program(command, env):
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if done.returncode != 0:
        raise Failure("%s ended with %d:\n%s" % (" ".join(map(str, command)), done.returncode, done.stdout.decode("utf-8", "replace")))


def editor_places(tests, scratch, shots):
    out = scratch / "editor.json"
    env = isolated_environment(scratch)
    env["WEBLOOM_EDITOR_PLACES"] = str(out)
    if shots:
        env["WEBLOOM_EDITOR_SHOTS"] = str(shots / "editor")
    run_program([tests, "--gtest_filter=EditorPlaces.*"], env)
    return json.loads(out.read_text(encoding="utf-8"))["pages"]


def page_styles(site):
    """The layout sheet of each page, by the page's name."""
    styles = {}
    for page in site.glob("*.xml"):
        text = page.read_text(encoding="utf-8", errors="replace")
        name = re.search(r'<PAGE NAME="([^"]*)"', text)
        layout = re.search(r'VALUE="/layouts/([^"]*)\.xml"', text)
        if name and layout:
            styles[name.group(1)] = layout.group(1)
    return styles


def published_file(page_name):
    return "index.html" if page_name == "home" else ("index-page" if page_name == "index" else page_name) + ".html"


# --- what each side shows: (kind, product, name) -> box -----------------------


def plain(text):
    return " ".join(text.split())


def editor_parts(objects):
    """The editor's objects by the keys the browser's parts are found by; the
    editing aids (click boxes) have no published counterpart."""
    parts, aids = [], []
    for each in objects:
        parent = objects[each["parent"]] if each["parent"] >= 0 else None
        product = (plain(parent["name"]) if parent and parent["role"] == "Grouping"
                   and parent["class"] == "CProductScreen" else "")
        role, name, box = each["role"], plain(each["name"]), Box(each["x"], each["y"], each["width"], each["height"])
        owner = parent["class"] if parent else ""
        if role == "Button" and (each["class"] in EDITING_AIDS or owner in EDITING_AIDS):
            aids.append("%s %r" % (role, name))
            continue
        # The catalogue's group only holds the cards; the basket's lines and
        # buttons are parts of its one box.
        if each["class"] == "CCatalogueScreen" or owner == "CBasketScreen":
            continue
        if each["element"] == BANNER:
            key = ("banner", "", "")
        elif each["class"] == "CBasketScreen":
            key = ("basket", "", "")
        elif role == "Grouping":
            key = ("product", "", name)
        elif role == "Link":
            key = ("link", "", name)
        elif role == "Heading":
            key = ("heading", product, name)
        elif role in ("EditableText", "StaticText"):
            key = ("text", product, name)
        elif role == "Graphic":
            key = ("picture", product, name)
        elif role == "Button":
            key = ("button", product, name)
        else:
            key = ("other " + role, product, name)
        parts.append((key, box))
    return numbered(parts), aids


# The browser's parts, found as the editor names them: headings and
# paragraphs by their text, pictures by their alt, navigation entries by
# their title, product cards by the product's name.
BROWSER_PARTS = r"""
const plain = s => s.replace(/\s+/g, ' ').trim();
const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const box = e => {
    const r = e.getBoundingClientRect();
    return [r.left + window.scrollX, r.top + window.scrollY, r.width, r.height];
};
const parts = [], unobjected = [];
const add = (kind, product, name, e) => { if (shown(e)) parts.push([kind, product, name, box(e)]); };
const banner = document.querySelector('header.site-banner img');
if (banner) add('banner', '', '', banner);
document.querySelectorAll('nav.site-nav a').forEach(a => add('link', '', plain(a.innerText), a));
const main = document.querySelector('main');
const inShop = e => e.closest('article.product, section.basket');
main.querySelectorAll('h1, h2, h3').forEach(h => { if (!inShop(h)) add('heading', '', plain(h.innerText), h); });
main.querySelectorAll('p').forEach(p => { if (!inShop(p) && plain(p.innerText)) add('text', '', plain(p.innerText), p); });
main.querySelectorAll('img').forEach(img => { if (!inShop(img)) add('picture', '', plain(img.alt), img); });
document.querySelectorAll('article.product').forEach(card => {
    const name = plain(card.querySelector('.product-name').innerText);
    add('product', '', name, card);
    add('heading', name, name, card.querySelector('.product-name'));
    for (const part of card.querySelectorAll('.product-code, .product-price'))
        add('text', name, plain(part.innerText), part);
    // The description's box stretches to push the button down; the editor's
    // is as tall as its lines, which are what both sides place.
    const description = card.querySelector('.product-description');
    if (description && shown(description)) {
        const lines = document.createRange();
        lines.selectNodeContents(description);
        const [x, , width] = box(description), r = lines.getBoundingClientRect();
        parts.push(['text', name, plain(description.innerText), [x, r.top + window.scrollY, width, r.height]]);
    }
    const picture = card.querySelector('img');
    if (picture) add('picture', name, plain(picture.alt), picture);
    card.querySelectorAll('button').forEach(b => add('button', name, plain(b.innerText), b));
});
document.querySelectorAll('section.basket').forEach(basket => add('basket', '', '', basket));
return [parts, unobjected];
"""


class Box:
    def __init__(self, x, y, width, height):
        self.left, self.top, self.right, self.bottom = x, y, x + width, y + height

    def __str__(self):
        return "(%g,%g %gx%g)" % (self.left, self.top, self.right - self.left, self.bottom - self.top)


def numbered(parts):
    """Keys made unique by their order of appearance: a second text of the
    same words is ("text", "", "words", 2)."""
    seen, keyed = {}, {}
    for key, box in parts:
        seen[key] = seen.get(key, 0) + 1
        keyed[key + (seen[key],)] = box
    return keyed


def relation(a, b, tolerance):
    """How a stands to b: (above/below/overlapping, left of/right of/overlapping)."""
    if a.bottom <= b.top + tolerance:
        vertical = "above"
    elif b.bottom <= a.top + tolerance:
        vertical = "below"
    else:
        vertical = "overlapping"
    if a.right <= b.left + tolerance:
        horizontal = "left of"
    elif b.right <= a.left + tolerance:
        horizontal = "right of"
    else:
        horizontal = "overlapping"
    return vertical, horizontal


def describe(key):
    kind, product, name, number = key
    text = kind + (" of " + repr(product) if product else "") + (" " + repr(name[:40] + ("..." if len(name) > 40 else "")) if name else "")
    return text + (" #%d" % number if number > 1 else "")


def compare(editor, browser, tolerance):
    """The disagreeing pairs, as lines of text."""
    both = [key for key in editor if key in browser]
    lines = []
    for i, a in enumerate(both):
        for b in both[i + 1 :]:
            in_editor = relation(editor[a], editor[b], tolerance)
            in_browser = relation(browser[a], browser[b], tolerance)
            if in_editor != in_browser:
                lines.append(
                    "%s / %s: editor %s, browser %s; editor %s %s, browser %s %s"
                    % (describe(a), describe(b), " and ".join(in_editor), " and ".join(in_browser), editor[a], editor[b], browser[a], browser[b])
                )
    return lines, len(both)


# --- the browser ---------------------------------------------------------------


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


class FolderServer:
    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def browser_parts(driver, url, shot):
    driver.get(url)
    try:
        WebDriverWait(driver, WAIT_SECONDS).until(
            lambda d: d.execute_script(
                "return document.readyState === 'complete' && document.fonts.status === 'loaded' &&"
                " [...document.images].every(i => i.complete)"
            )
        )
    except TimeoutException:
        raise Failure("%s did not finish loading within %d s" % (url, WAIT_SECONDS))
    found, unobjected = driver.execute_script(BROWSER_PARTS)
    if shot:
        shot.parent.mkdir(parents=True, exist_ok=True)
        driver.save_screenshot(str(shot))
    parts = [((kind, product, name), Box(*box)) for kind, product, name, box in found]
    return numbered(parts), unobjected


# --- the whole check -------------------------------------------------------------


def run(args, scratch):
    index = sorted(args.site.glob("*.qor"))
    if len(index) != 1:
        raise Failure("expected one .qor index file in %s, found %d" % (args.site, len(index)))
    rendered = scratch / "site"
    run_program([args.webloom, "--render", str(index[0]), str(rendered)], isolated_environment(scratch))
    pages = editor_places(args.places, scratch, args.shots)
    styles = page_styles(args.site)
    server = FolderServer(rendered)
    driver = None
    faults = 0
    try:
        driver = start_browser(scratch)
        for page in pages:
            name = page["name"]
            editor, aids = editor_parts(page["objects"])
            shot = args.shots / "browser" / (name + ".png") if args.shots else None
            browser, unobjected = browser_parts(driver, server.address + published_file(name), shot)
            disagreeing, compared = compare(editor, browser, args.tolerance)
            editor_only = [describe(key) for key in editor if key not in browser]
            browser_only = [describe(key) for key in browser if key not in editor]
            bad = len(disagreeing) + len(editor_only) + len(browser_only)
            faults += bad
            print(
                "%s %s (%s): %d parts compared, %d pairs disagree, %d only in the editor, %d only in the browser"
                % ("FAIL" if bad else "ok  ", name, styles.get(name, "?"), compared, len(disagreeing), len(editor_only), len(browser_only))
            )
            for line in disagreeing:
                print("    disagree: " + line)
            for part in editor_only:
                print("    only in the editor: " + part + " " + str(editor[next(k for k in editor if describe(k) == part)]))
            for part in browser_only:
                print("    only in the browser: " + part + " " + str(browser[next(k for k in browser if describe(k) == part)]))
            if aids:
                print("    not compared, editing aids: " + ", ".join(sorted(set(aids))))
            if unobjected:
                print("    not compared, no object in the editor: " + ", ".join(unobjected))
    finally:
        try:
            if driver is not None:
                driver.quit()
        finally:
            server.stop()
    return faults


def self_test():
    """The comparison on boxes made up for it, without program or browser."""
    tolerance = 4
    cases = [  # a, b, how a stands to b
        (Box(0, 0, 100, 20), Box(0, 20, 100, 20), ("above", "overlapping")),  # touching
        (Box(0, 0, 100, 23), Box(0, 20, 100, 20), ("above", "overlapping")),  # within the tolerance
        (Box(0, 0, 100, 25), Box(0, 20, 100, 20), ("overlapping", "overlapping")),
        (Box(0, 50, 100, 20), Box(0, 0, 100, 20), ("below", "overlapping")),
        (Box(0, 0, 50, 20), Box(50, 0, 50, 20), ("overlapping", "left of")),
        (Box(200, 0, 50, 20), Box(0, 0, 50, 20), ("overlapping", "right of")),
        (Box(10, 10, 20, 20), Box(0, 0, 100, 100), ("overlapping", "overlapping")),  # inside
    ]
    for a, b, expected in cases:
        if relation(a, b, tolerance) != expected:
            raise Failure("%s to %s: %s, not %s" % (a, b, relation(a, b, tolerance), expected))
    heading, text, picture = ("heading", "", "Hi", 1), ("text", "", "Words", 1), ("picture", "", "Words", 1)
    editor = {heading: Box(5, 5, 960, 37), text: Box(5, 42, 480, 18), picture: Box(485, 42, 470, 300)}
    # The same page further right and down: what counts is how parts stand to each other.
    moved = {key: Box(box.left + 171, box.top + 100, box.right - box.left, box.bottom - box.top) for key, box in editor.items()}
    if compare(editor, moved, tolerance) != ([], 3):
        raise Failure("a page moved as a whole disagrees: %s" % compare(editor, moved, tolerance)[0])
    # The picture under the text instead of beside it.
    stacked = dict(moved)
    stacked[picture] = Box(176, 160, 470, 300)
    lines, _ = compare(editor, stacked, tolerance)
    if len(lines) != 1 or "text 'Words' / picture 'Words'" not in lines[0]:
        raise Failure("a picture moved under its text is not the one disagreement: %s" % lines)
    if numbered([(("text", "", "Same"), Box(0, 0, 1, 1)), (("text", "", "Same"), Box(0, 9, 1, 1))]).keys() != {
        ("text", "", "Same", 1),
        ("text", "", "Same", 2),
    }:
        raise Failure("two texts of the same words are not told apart")
    print("layout agreement: the comparison holds on made-up boxes")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        try:
            return self_test()
        except Failure as error:
            print("FAIL: %s" % error, file=sys.stderr)
            return 1
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--webloom", required=True, help="the webloom program, whose --render publishes the site")
    parser.add_argument("--places", required=True, help="the test binary whose EditorPlaces test writes the editor's places")
    parser.add_argument("--site", type=Path, required=True, help="the site the EditorPlaces test opens")
    parser.add_argument("--shots", type=Path, help="folder for screenshots of both sides")
    parser.add_argument("--tolerance", type=float, default=4, help="pixels by which boxes may overlap and still stand apart")
    args = parser.parse_args()
    scratch = Path(tempfile.mkdtemp(prefix="webloom-agreement-"))
    try:
        faults = run(args, scratch)
    except (Failure, WebDriverException, OSError, subprocess.SubprocessError) as error:
        print("FAIL: %s" % error, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if faults:
        print("layout agreement: %d faults" % faults)
        return 1
    print("layout agreement: every page's parts stand alike in the editor and the browser")
    return 0


if __name__ == "__main__":
    sys.exit(main())
