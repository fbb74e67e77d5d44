#!/usr/bin/python3
"""The published shop in a real browser: the preview of the tea shop site is
opened in headless Chromium, products go into the basket, quantities change,
lines go, and what the visitor sees and would send is checked, on a desktop
and on a 375 px phone. The customer's details are asked before an order goes,
and "Pay with PayPal" posts the cart to a stand-in for PayPal on this computer
(the setting Shop/PayPalUrl), which sends the browser back to the basket.
Screenshots of every page are kept for the README.

    shop_in_browser.py --webloom BUILD/shell/webloom --site tests/data/teashop --shots DIR

--serve-folder FOLDER serves already rendered pages (e.g. tests/browser/sample)
instead of starting the program's preview, with this checkout's stylesheet and
script and the site's pictures put beside them: a quick check of the script.
"""

import argparse
import base64
import functools
import http.server
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from headless_chromium import DESKTOP, start_browser

WAIT_SECONDS = 20
PHONE_WIDTH = 375
PHONE_HEIGHT = 800

SITE = "teashop"
STORAGE_KEY = "webloom-basket:" + SITE
COMPANY = "Rosie's Tea Rooms"
RECIPIENT = "orders@teashop.skyvane.example"
PRODUCTS = {  # code: (name, unit price in pence)
    "A100": ("Tea pot", 999),
    "B200": ("Two cups", 450),
    "C300": ("Green leaf tea", 1200),
}
POSTAGE = 350  # the basket's delivery charge, in pence
CUSTOMER = {
    "name": 'Ann "Nan" <b>Smith</b> & Co',  # plain text, whatever it looks like
    "address": "1 High Street\nBath BA1 1AA",
    "email": "ann@example.org",
    "phone": "01225 000000",
}
PAGES = ["index.html", "about_us.html", "products.html", "basket.html"]
REPO = Path(__file__).resolve().parents[2]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pounds(pence):
    return "£%d.%02d" % (pence // 100, pence % 100)


def basket_total(lines):
    return sum(PRODUCTS[c][1] * q for c, q in lines) + POSTAGE


def expected_order(lines, line_end, customer=None):
    """lines: [(code, quantity)] in catalogue order; customer: the details typed."""
    text = ["Order for " + COMPANY, ""]
    for code, quantity in lines:
        name, price = PRODUCTS[code]
        text.append("%s, %s, %d x %s = %s" % (code, name, quantity, pounds(price), pounds(price * quantity)))
    text += ["", "Delivery: " + pounds(POSTAGE), "Total: " + pounds(basket_total(lines))]
    if customer:
        text += ["", "Name: " + customer["name"], "Delivery address:"] + customer["address"].split("\n")
        text += ["E-mail: " + customer["email"], "Telephone: " + customer["phone"]]
    return line_end.join(text)


# --- what serves the pages -------------------------------------------------


class Preview:
    """The program's own preview: `webloom --preview SITE.qor` prints its address
    and serves until its standard input closes."""

    def __init__(self, webloom, site_copy, scratch):
        indexes = sorted(site_copy.glob("*.qor"))
        check(len(indexes) == 1, "expected one .qor index file in %s, found %d" % (site_copy, len(indexes)))
        env = dict(os.environ)
        # Keep the program away from the user's settings, log and documents.
        env.update(
            QT_QPA_PLATFORM="offscreen",
            WEBLOOM_SETTINGS=str(scratch / "settings.ini"),
            WEBLOOM_LOG=str(scratch / "pxlog.txt"),
            XDG_CONFIG_HOME=str(scratch / "config"),
            XDG_DATA_HOME=str(scratch / "data"),
            XDG_CACHE_HOME=str(scratch / "cache"),
        )
        self.process = subprocess.Popen(
            [webloom, "--preview", str(indexes[0])],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            env=env,
        )
        try:
            self.address = self._read_address()
        except BaseException:
            self.stop()
            raise

    def _read_address(self):
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT_SECONDS)
        if not ready:
            raise Failure("webloom --preview printed no address within %d s" % WAIT_SECONDS)
        line = self.process.stdout.readline().decode("utf-8", "replace").strip()
        if not line:
            code = self.process.wait(timeout=WAIT_SECONDS)
            raise Failure("webloom --preview ended (exit %s) without printing an address" % code)
        check(
            re.fullmatch(r"http://127\.0\.0\.1:\d+/index\.html", line),
            "webloom --preview printed %r, not http://127.0.0.1:PORT/index.html" % line,
        )
        return line

    def stop(self):
        self.process.stdin.close()
        if self.process.poll() is None:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.terminate()
                try:
                    self.process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        self.process.stdout.close()

    def check_stopped_cleanly(self):
        code = self.process.returncode
        check(code == 0, "webloom --preview exited with %s after its input closed" % code)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


class PayPalStandIn:
    """Takes the place of PayPal's cart: records every form posted to it, as
    (name, value) pairs in the order sent, and sends the browser on to the
    form's return address, as PayPal does once the customer has paid."""

    def __init__(self):
        self.posts = []
        stand_in = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, format, *args):
                pass

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length).decode("utf-8")
                fields = urllib.parse.parse_qsl(body, keep_blank_values=True, strict_parsing=True, encoding="utf-8")
                stand_in.posts.append((self.path, self.headers.get("Content-Type", ""), fields))
                back = dict(fields).get("return")
                if back:
                    self.send_response(303)
                    self.send_header("Location", back)
                    self.end_headers()
                else:
                    self.send_response(200)
                    self.send_header("Content-Type", "text/plain; charset=utf-8")
                    self.end_headers()
                    self.wfile.write(b"paid")

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = "http://127.0.0.1:%d/cgi-bin/webscr" % self.server.server_address[1]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


def written_stylesheet(webloom, site, scratch):
    """The stylesheet as the program writes it: the look's measures, then the
    rules of publish/assets/site.css that use them."""
    out = scratch / "stylesheet"
    subprocess.run([webloom, "--render", str(next(site.glob("*.qor"))), str(out)], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), stdout=subprocess.DEVNULL)
    (written,) = (out / "assets").glob("site*.css")
    return written


class FolderServer:
    """Rendered pages from a folder, with this checkout's assets beside them;
    the basket's PayPal form posts to the stand-in."""

    def __init__(self, folder, site, scratch, pay_pal, stylesheet_from):
        root = scratch / "www"
        shutil.copytree(folder, root)
        basket = root / "basket.html"
        basket.write_text(
            basket.read_text(encoding="utf-8").replace("https://www.paypal.com/cgi-bin/webscr", pay_pal),
            encoding="utf-8",
        )
        (root / "assets" / "img").mkdir(parents=True, exist_ok=True)
        shutil.copy(REPO / "publish" / "assets" / "site.js", root / "assets" / "site.js")
        shutil.copy(written_stylesheet(stylesheet_from, site, scratch), root / "assets" / "site.css")
        for picture in (site / "images").iterdir():
            target = root / "assets" / "img" / picture.name
            if not target.exists():
                shutil.copy(picture, target)
        handler = functools.partial(QuietHandler, directory=str(root))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = "http://127.0.0.1:%d/index.html" % self.server.server_address[1]

    def check_stopped_cleanly(self):
        pass

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


# --- the browser ------------------------------------------------------------


class Shop:
    """The visitor: opens pages, clicks, reads what the page shows."""

    def __init__(self, driver, address, shots):
        self.driver = driver
        self.base = address.rsplit("/", 1)[0] + "/"
        self.shots = shots

    def wait(self, condition, what):
        try:
            return WebDriverWait(self.driver, WAIT_SECONDS).until(lambda d: condition())
        except TimeoutException:
            raise Failure("timed out waiting for " + what) from None

    def wait_equal(self, read, want, what):
        try:
            WebDriverWait(self.driver, WAIT_SECONDS).until(lambda d: read() == want)
        except TimeoutException:
            raise Failure("%s: the page shows %r, expected %r" % (what, read(), want)) from None

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, page):
        self.driver.get(self.base + page)
        self.wait(lambda: self.js("return document.readyState") == "complete", page + " to load")
        if page == "basket.html":
            # The script adds its status line when it takes over the basket.
            self.wait(lambda: self.js("return !!document.querySelector('.order-status')"), "the basket script to start")

    def reload(self):
        self.open(self.driver.current_url.rsplit("/", 1)[1])

    def text(self, selector, root=None):
        return self.js("return (arguments[1] || document).querySelector(arguments[0]).textContent", selector, root)

    def shown(self, selector):
        return self.js(
            "const e = document.querySelector(arguments[0]);"
            "return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'",
            selector,
        )

    def stored(self):
        return self.js("return localStorage.getItem(arguments[0])", STORAGE_KEY)

    def set_width(self, width, height):
        self.driver.execute_cdp_cmd(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600},
        )

    def screenshot(self, name):
        # The whole page, not only what fits the window.
        metrics = self.driver.execute_cdp_cmd("Page.getLayoutMetrics", {})
        size = metrics["cssContentSize"]
        shot = self.driver.execute_cdp_cmd(
            "Page.captureScreenshot",
            {
                "format": "png",
                "captureBeyondViewport": True,
                "clip": {"x": 0, "y": 0, "width": size["width"], "height": size["height"], "scale": 1},
            },
        )
        (self.shots / (name + ".png")).write_bytes(base64.b64decode(shot["data"]))

    # the catalogue

    def add(self, code, times):
        card = "article.product[data-code='%s']" % code
        button = self.driver.find_element(By.CSS_SELECTOR, card + " .add-to-basket")
        for _ in range(times):
            before = self.text(card + " .added")
            button.click()
            self.wait(lambda: self.text(card + " .added") != before, "the card of %s to answer a click" % code)

    def count_on_card(self, code):
        return self.text("article.product[data-code='%s'] .added" % code)

    # the basket

    def lines(self):
        """[(code, name, quantity, unit price, line total)] as the basket page shows them."""
        return [
            tuple(row)
            for row in self.js(
                "return [...document.querySelectorAll('.basket-lines tbody tr.basket-line')].map(r => ["
                " r.dataset.code, r.children[1].textContent, r.querySelector('input.quantity').value,"
                " r.querySelector('.unit-price').textContent, r.querySelector('.line-total').textContent])"
            )
        ]

    def row(self, code):
        return self.driver.find_element(By.CSS_SELECTOR, "tr.basket-line[data-code='%s']" % code)

    def wait_for_lines(self, expected, what, fields=None):
        """expected: [(code, quantity)]; waits until the page shows exactly these,
        with quantity fields as in fields (code: text) where given."""
        fields = fields or {}
        want = [
            (c, PRODUCTS[c][0], fields.get(c, str(q)), pounds(PRODUCTS[c][1]), pounds(PRODUCTS[c][1] * q))
            for c, q in expected
        ]
        self.wait_equal(self.lines, want, what)

    def check_basket(self, expected, what, customer=None):
        self.wait_for_lines(expected, what)
        total = basket_total(expected)
        check(
            self.text(".basket-total") == "Total: " + pounds(total),
            "%s: total reads %r, expected %r" % (what, self.text(".basket-total"), "Total: " + pounds(total)),
        )
        check(
            self.text(".basket-delivery") == "Delivery: " + pounds(POSTAGE),
            "%s: the delivery line reads %r" % (what, self.text(".basket-delivery")),
        )
        order = self.text(".order-text")
        want = expected_order(expected, "\n", customer)
        check(order == want, "%s: order text is\n%s\nexpected\n%s" % (what, order, want))
        self.check_mailto(expected, what, customer)
        for selector in (".basket-lines", ".basket-delivery", ".basket-total", ".customer-details", ".basket-actions", ".pay-paypal"):
            check(self.shown(selector), "%s: %s is not shown" % (what, selector))
        check(not self.shown(".basket-empty"), what + ": the empty-basket message shows beside lines")
        labels = self.js(
            "return [...document.querySelectorAll('tr.basket-line')].map(r => ["
            " r.querySelector('input.quantity').getAttribute('aria-label'),"
            " r.querySelector('button.remove').getAttribute('aria-label')])"
        )
        want = [["Quantity of " + PRODUCTS[c][0], "Remove " + PRODUCTS[c][0]] for c, _ in expected]
        check(labels == want, "%s: accessible names %r, expected %r" % (what, labels, want))

    def check_mailto(self, expected, what, customer=None):
        href = self.driver.find_element(By.CSS_SELECTOR, ".send-order").get_attribute("href")
        prefix = "mailto:" + RECIPIENT + "?"
        check(href.startswith(prefix), "%s: send link %r does not start with %r" % (what, href, prefix))
        check(
            re.fullmatch(r"[A-Za-z0-9@.:?=&%_~!*'()-]+", href),
            "%s: send link holds characters that are not encoded: %r" % (what, href),
        )
        fields = dict(part.split("=", 1) for part in href[len(prefix):].split("&"))
        check(sorted(fields) == ["body", "subject"], "%s: send link fields %r" % (what, sorted(fields)))
        subject = urllib.parse.unquote(fields["subject"])
        body = urllib.parse.unquote(fields["body"])
        check(subject == "Order for " + COMPANY, "%s: mail subject %r" % (what, subject))
        want = expected_order(expected, "\r\n", customer)
        check(body == want, "%s: mail body %r, expected %r" % (what, body, want))

    def set_quantity_by_script(self, code, value, event):
        self.js(
            "const i = arguments[0]; i.value = arguments[1];"
            "i.dispatchEvent(new Event(arguments[2], {bubbles: true}))",
            self.row(code).find_element(By.CSS_SELECTOR, "input.quantity"),
            value,
            event,
        )

    def type_quantity(self, code, value):
        field = self.row(code).find_element(By.CSS_SELECTOR, "input.quantity")
        # As a visitor does it: select what is there and type over it (clear()
        # would send a change of its own, which the page rightly undoes).
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(value)

    def remove(self, code):
        self.row(code).find_element(By.CSS_SELECTOR, "button.remove").click()
        self.wait(
            lambda: not self.js("return !!document.querySelector(\"tr.basket-line[data-code='\" + arguments[0] + \"']\")", code),
            "the line of %s to go" % code,
        )

    def sideways_overflow(self, width):
        """What sticks out to the right of a page meant to be width px wide, or None.
        A phone lays out a page wider than itself when something does not fit
        (or when the page has no viewport line), so that is checked as well."""
        return self.js(
            "const d = document.documentElement, width = arguments[0];"
            "if (d.scrollWidth <= d.clientWidth && window.innerWidth === width) return null;"
            "const wide = [...document.querySelectorAll('body *')]"
            "  .filter(e => e.getBoundingClientRect().right > width + 0.5)"
            "  .map(e => e.tagName.toLowerCase() + (e.className ? '.' + e.className : ''));"
            "return 'laid out ' + window.innerWidth + ' px wide, scrolls ' + d.scrollWidth + ' > ' + d.clientWidth"
            " + '; sticking out: ' + (wide.slice(0, 5).join(', ') || 'nothing')",
            width,
        )


# --- the story ---------------------------------------------------------------


def shop_on_desktop(shop):
    shop.open("index.html")
    shop.js("localStorage.clear()")
    nav = shop.js(
        "return [...document.querySelectorAll('nav.site-nav a')].map(a => [a.getAttribute('href'), a.getAttribute('aria-current')])"
    )
    check([href for href, _ in nav] == PAGES, "the navigation links to %r, expected %r" % (nav, PAGES))
    check(nav[0][1] == "page" and all(c is None for _, c in nav[1:]), "index.html marks %r as current" % nav)
    shop.screenshot("index-desktop")
    shop.open("about_us.html")
    shop.screenshot("about_us-desktop")

    shop.open("products.html")
    added = [("A100", 2), ("B200", 1), ("C300", 1)]
    for code, count in added:
        shop.add(code, count)
    for code, count in added:
        check(shop.count_on_card(code) == "In your basket: %d" % count, "card %s says %r" % (code, shop.count_on_card(code)))
    shop.screenshot("products-desktop")

    shop.open("basket.html")
    shop.check_basket(added, "after adding")

    # What a visitor may type into a quantity, and what the basket makes of it.
    # The field as the script leaves it, and the quantity the line is worth.
    for value, event, field, quantity in (
        ("0", "change", "1", 1),
        ("1000", "input", "999", 999),
        ("5", "input", "5", 5),
        ("", "input", "", 5),  # half-typed: left alone until done
        ("", "change", "5", 5),
        ("2.5", "input", "2.5", 5),
        ("2.5", "change", "5", 5),
        ("7", "input", "7", 7),
    ):
        shop.set_quantity_by_script("B200", value, event)
        shop.wait_for_lines(
            [("A100", 2), ("B200", quantity), ("C300", 1)], "quantity %r on %s" % (value, event), {"B200": field}
        )
        check(shop.stored() == '{"A100":2,"B200":%d,"C300":1}' % quantity, "quantity %r on %s stored %r" % (value, event, shop.stored()))

    shop.type_quantity("B200", "3")
    shop.check_basket([("A100", 2), ("B200", 3), ("C300", 1)], "after typing a quantity")
    shop.remove("C300")
    shop.check_basket([("A100", 2), ("B200", 3)], "after removing a line")

    shop.reload()
    lines = [("A100", 2), ("B200", 3)]
    shop.check_basket(lines, "after reloading")
    shop.screenshot("basket-desktop")
    return lines


def copy_and_print(shop, lines):
    # Headless Chromium has no clipboard or printer of its own: record what the
    # page hands them.
    shop.js(
        "window.copiedOrder = null;"
        "navigator.clipboard.writeText = t => { window.copiedOrder = t; return Promise.resolve(); };"
    )
    shop.driver.find_element(By.CSS_SELECTOR, ".copy-order").click()
    shop.wait(lambda: shop.text(".order-status") == "Order copied", "'Order copied'")
    check(shop.js("return window.copiedOrder") == expected_order(lines, "\n"), "Copy order copied %r" % shop.js("return window.copiedOrder"))

    shop.js("navigator.clipboard.writeText = () => Promise.reject(new Error('refused'))")
    shop.driver.find_element(By.CSS_SELECTOR, ".copy-order").click()
    shop.wait(lambda: shop.shown(".order-text") and shop.js("return String(getSelection())") != "", "the order text to be selected")
    check(
        shop.js("return String(getSelection())").strip() == expected_order(lines, "\n"),
        "a refused clipboard selects %r" % shop.js("return String(getSelection())"),
    )

    shop.reload()
    shop.js("window.printed = 0; window.print = () => { window.printed += 1; };")
    check(not shop.shown(".order-text"), "the order text shows before Print order")
    shop.driver.find_element(By.CSS_SELECTOR, ".print-order").click()
    shop.wait(lambda: shop.js("return window.printed") == 1, "Print order to print")
    check(shop.shown(".order-text"), "Print order does not show the order text")
    shop.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        for selector in (".site-nav", ".site-banner", ".basket-actions", ".basket-lines"):
            check(not shop.shown(selector), "%s is printed" % selector)
        check(shop.shown(".order-text"), "the order text is not printed")
    finally:
        shop.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


def another_tab(shop, lines):
    basket_tab = shop.driver.current_window_handle
    shop.driver.switch_to.new_window("tab")
    try:
        shop.open("products.html")
        check(shop.count_on_card("B200") == "In your basket: 3", "a new catalogue tab shows %r for B200" % shop.count_on_card("B200"))
        shop.add("C300", 1)
    finally:
        shop.driver.close()
        shop.driver.switch_to.window(basket_tab)
    lines = lines + [("C300", 1)]
    shop.check_basket(lines, "after adding in another tab")
    return lines


def on_a_phone(shop):
    shop.set_width(PHONE_WIDTH, PHONE_HEIGHT)
    try:
        for page in PAGES:
            shop.open(page)
            overflow = shop.sideways_overflow(PHONE_WIDTH)
            check(overflow is None, "%s scrolls sideways at %d px: %s" % (page, PHONE_WIDTH, overflow))
            shop.screenshot(page[: -len(".html")] + "-phone")
        grid = shop.js("return getComputedStyle(document.querySelector('tr.basket-line')).display")
        check(grid == "grid", "basket lines at %d px are shown as %r, not as cards" % (PHONE_WIDTH, grid))
        small = shop.js(
            "return [...document.querySelectorAll('button, .send-order, input.quantity')]"
            ".filter(e => e.getClientRects().length)"
            ".map(e => e.getBoundingClientRect()).filter(r => r.height < 44 || r.width < 44).length"
        )
        check(small == 0, "%d controls of the basket are smaller than 44 px on a phone" % small)
    finally:
        shop.set_width(*DESKTOP)


def stored_values(shop):
    # What another program, an old page or a hand edit may have left in storage.
    shop.open("basket.html")
    for stored, expected in (
        ("not json{", []),
        ("null", []),
        ("[[\"A100\", 2]]", []),
        ("\"A100\"", []),
        ('{"A100": "2", "B200": 1.5, "C300": -1}', []),
        ('{"A100": 0, "__proto__": 4, "Z999": 3, "B200": 2}', [("B200", 2)]),
        ('{"C300": 5000, "A100": 1}', [("A100", 1), ("C300", 999)]),
    ):
        shop.js("localStorage.setItem(arguments[0], arguments[1])", STORAGE_KEY, stored)
        shop.reload()
        if expected:
            shop.check_basket(expected, "stored %s" % stored)
        else:
            shop.wait(lambda: shop.shown(".basket-empty"), "an empty basket from stored %s" % stored)
    shop.js("localStorage.setItem(arguments[0], '{\"Z999\": 3, \"A100\": 1}')", STORAGE_KEY)
    shop.reload()
    shop.type_quantity("A100", "2")
    shop.wait(lambda: shop.stored() == '{"A100":2}', "a code not in the catalogue to be dropped on change (%r)" % shop.stored())


def empty_basket(shop, lines):
    shop.js("localStorage.setItem(arguments[0], arguments[1])", STORAGE_KEY,
            "{" + ",".join('"%s":%d' % line for line in lines) + "}")
    shop.reload()
    shop.wait_for_lines(lines, "before emptying")
    for code, _ in lines:
        shop.remove(code)
    for what in ("removing every line", "reloading an empty basket"):
        shop.wait(lambda: shop.shown(".basket-empty"), "the empty-basket message after " + what)
        check(shop.text(".basket-empty") == "Your basket is empty.", "empty basket says %r" % shop.text(".basket-empty"))
        for selector in (".basket-lines", ".basket-delivery", ".basket-total", ".customer-details", ".basket-actions", ".order-text"):
            check(not shop.shown(selector), "%s shows in an empty basket after %s" % (selector, what))
        check(shop.stored() in (None, "{}"), "an empty basket is stored as %r" % shop.stored())
        shop.reload()


def nav_count(shop):
    """The navigation bar's basket entry: its count, or None when hidden."""
    return shop.js(
        "const c = document.querySelector('.site-nav .basket-count');"
        "return c && !c.hidden ? c.textContent : null"
    )


def watch_orders(shop):
    """Records what became of each click on the e-mail link and each PayPal
    submit; a mail link that is not refused is kept from opening a mail program."""
    shop.js(
        "window.mails = []; window.payments = [];"
        "if (window.watching) return; window.watching = true;"
        "window.addEventListener('click', e => {"
        "  const a = e.target.closest && e.target.closest('.send-order');"
        "  if (a) { window.mails.push(e.defaultPrevented ? 'refused' : a.href); e.preventDefault(); }"
        "});"
        "window.addEventListener('submit', e => {"
        "  if (e.target.matches('form.paypal')) window.payments.push(e.defaultPrevented ? 'refused' : 'sent');"
        "});"
    )


def fill_in(shop, field, text):
    element = shop.driver.find_element(By.CSS_SELECTOR, ".customer-" + field)
    element.send_keys(Keys.CONTROL, "a")
    element.send_keys(Keys.DELETE)
    # send_keys types a line feed as Enter, which a text area takes as a new line.
    element.send_keys(text)


def focused(shop):
    return shop.js("return document.activeElement && document.activeElement.id")


def refused_without_details(shop, missing):
    """Both ways of ordering are refused, and the customer is taken to the first
    field missing."""
    watch_orders(shop)
    shop.driver.find_element(By.CSS_SELECTOR, ".send-order").click()
    shop.wait(lambda: shop.js("return window.mails.length") == 1, "the e-mail link to answer")
    check(shop.js("return window.mails") == ["refused"], "the mail link opened %r without details" % shop.js("return window.mails"))
    refusal = "Please fill in your name, delivery address and e-mail address first."
    check(shop.text(".order-status") == refusal, "the refusal reads %r" % shop.text(".order-status"))
    check(focused(shop) == "customer-" + missing, "the refusal took the focus to %r, not the %s" % (focused(shop), missing))
    shop.driver.find_element(By.CSS_SELECTOR, ".pay-paypal").click()
    shop.wait(lambda: shop.js("return window.payments.length") == 1, "Pay with PayPal to answer")
    check(shop.js("return window.payments") == ["refused"], "PayPal was sent to without details")
    check(focused(shop) == "customer-" + missing, "Pay with PayPal took the focus to %r" % focused(shop))


def posted_cart(stand_in, what):
    """Checks the one form posted for this payment against the page's prices."""
    check(len(stand_in.posts) == 1, "%s: %d forms reached PayPal, expected one" % (what, len(stand_in.posts)))
    path, content_type, fields = stand_in.posts.pop()
    check(path == "/cgi-bin/webscr", "%s: the cart went to %r" % (what, path))
    check(content_type.startswith("application/x-www-form-urlencoded"), "%s: the cart was sent as %r" % (what, content_type))
    names = [name for name, _ in fields]
    check(len(names) == len(set(names)), "%s: fields sent twice: %r" % (what, names))
    return dict(fields)


def expected_cart(shop, lines):
    cart = {
        "cmd": "_cart",
        "upload": "1",
        "business": RECIPIENT,
        "currency_code": "GBP",
        "charset": "utf-8",
        "handling_cart": "%d.%02d" % (POSTAGE // 100, POSTAGE % 100),
        "return": shop.base + "basket.html?paid=1",
        "cancel_return": shop.base + "basket.html",
    }
    for n, (code, quantity) in enumerate(lines, 1):
        name, price = PRODUCTS[code]
        cart.update({
            "item_name_%d" % n: name,
            "item_number_%d" % n: code,
            "amount_%d" % n: "%d.%02d" % (price // 100, price % 100),
            "quantity_%d" % n: str(quantity),
        })
    return cart


def pay(shop, stand_in, lines, what):
    shop.driver.find_element(By.CSS_SELECTOR, ".pay-paypal").click()
    # The stand-in sends the browser back through the return address.
    shop.wait(lambda: shop.js("return !!document.querySelector('.basket-thanks') && !document.querySelector('.basket-thanks').hidden"),
              "the thanks after paying (%s)" % what)
    cart = posted_cart(stand_in, what)
    want = expected_cart(shop, lines)
    check(cart == want, "%s: PayPal was sent\n%r\nexpected\n%r" % (what, sorted(cart.items()), sorted(want.items())))


def back_from_paying(shop, what):
    check(shop.driver.current_url == shop.base + "basket.html", "%s: the address stays %r" % (what, shop.driver.current_url))
    check(shop.stored() in (None, "{}"), "%s: the basket is stored as %r" % (what, shop.stored()))
    check(shop.shown(".basket-empty") and not shop.shown(".basket-lines"), what + ": the basket still shows lines")
    check(shop.js("return document.activeElement.classList.contains('basket-thanks')"),
          "%s: the focus is on %r, not the thanks" % (what, focused(shop)))
    check(nav_count(shop) is None, "%s: the navigation still counts %r" % (what, nav_count(shop)))


def pay_by_paypal(shop, stand_in):
    shop.open("products.html")
    shop.js("localStorage.clear()")
    shop.reload()
    check(nav_count(shop) is None, "an empty basket is counted as %r" % nav_count(shop))
    for code in ("A100", "B200"):
        shop.add(code, 1)
    link = shop.driver.find_element(By.CSS_SELECTOR, "article.product[data-code='B200'] .to-basket a")
    check(link.is_displayed() and link.text == "Go to your basket (2 items)", "the card's way to the basket reads %r" % link.text)
    check(link.get_attribute("href") == shop.base + "basket.html", "the card's way to the basket goes to %r" % link.get_attribute("href"))
    check(not shop.shown("article.product[data-code='C300'] .to-basket"), "a product not in the basket shows the way to it")
    check(nav_count(shop) == "2 items", "the navigation counts %r after adding two products" % nav_count(shop))
    shop.open("index.html")
    check(nav_count(shop) == "2 items", "the home page counts %r" % nav_count(shop))

    shop.open("basket.html")
    shop.type_quantity("A100", "3")
    lines = [("A100", 3), ("B200", 1)]
    shop.check_basket(lines, "before the details")
    shop.wait(lambda: nav_count(shop) == "4 items", "the navigation to count a new quantity")
    refused_without_details(shop, "name")

    # Spaces are not an address.
    fill_in(shop, "name", CUSTOMER["name"])
    fill_in(shop, "address", "   ")
    fill_in(shop, "email", CUSTOMER["email"])
    refused_without_details(shop, "address")
    fill_in(shop, "address", CUSTOMER["address"])
    fill_in(shop, "email", "ann at example.org")
    refused_without_details(shop, "email")
    fill_in(shop, "email", CUSTOMER["email"])
    fill_in(shop, "phone", CUSTOMER["phone"])
    shop.check_basket(lines, "with the details", CUSTOMER)
    check(shop.js("return document.querySelectorAll('main b').length") == 0, "the customer's name became markup")
    check(shop.text(".order-status") == "", "the refusal stays once the details are in: %r" % shop.text(".order-status"))
    shop.reload()
    shop.check_basket(lines, "with the details, reloaded", CUSTOMER)
    stored = shop.js("return JSON.parse(localStorage.getItem(arguments[0]))", "webloom-customer:" + SITE)
    check(stored == CUSTOMER, "the details are stored as %r" % stored)
    watch_orders(shop)
    shop.driver.find_element(By.CSS_SELECTOR, ".send-order").click()
    shop.wait(lambda: shop.js("return window.mails.length") == 1, "the e-mail link to answer")
    check(shop.js("return window.mails")[0].startswith("mailto:" + RECIPIENT), "the mail link with details: %r" % shop.js("return window.mails"))
    shop.screenshot("basket-details-desktop")

    pay(shop, stand_in, lines, "two products")
    back_from_paying(shop, "back from PayPal")
    shop.screenshot("basket-paid-desktop")
    shop.reload()
    check(not shop.shown(".basket-thanks"), "the thanks show again on reloading")
    check(shop.driver.find_element(By.CSS_SELECTOR, ".customer-name").get_attribute("value") == CUSTOMER["name"],
          "the details are gone after paying")

    # Whatever else is stored beside the quantities, the prices are the page's.
    shop.js(
        "localStorage.setItem(arguments[0], arguments[1])",
        STORAGE_KEY,
        '{"A100": 2, "B200": 1, "price": {"A100": 1}, "A100_price": 1, "amount_1": "0.01", "item_name_1": "Free"}',
    )
    shop.reload()
    lines = [("A100", 2), ("B200", 1)]
    shop.check_basket(lines, "a tampered basket", CUSTOMER)
    pay(shop, stand_in, lines, "a tampered basket")
    back_from_paying(shop, "back from paying for a tampered basket")


def odd_basket(shop):
    """The sample's hostile_basket.html: names that look like markup, codes that
    look like object internals, malformed catalogue entries, and a recipient that
    would smuggle a second address into the mail."""
    shop.open("index.html")
    shop.js("localStorage.setItem('webloom-basket:hostile', '{\"A100\":2,\"__proto__\":3,\"X1\":1}')")
    shop.open("hostile_basket.html")
    markup = "<img src=x onerror=window.pwned=1>"
    want = [
        ("A100", markup, "2", "£0.05", "£0.10"),
        ("__proto__", "Proto", "3", "£1000.00", "£3000.00"),
    ]
    shop.wait_equal(shop.lines, want, "the odd basket's lines")
    check(shop.js("return document.querySelectorAll('.basket-lines img').length") == 0, "a product name became markup")
    check(shop.js("return window.pwned === undefined"), "a product name ran a script")
    check(shop.text(".basket-total") == "Total: £3000.10", "odd basket total %r" % shop.text(".basket-total"))
    order = 'Order for Tom & "Jerry" <b>\n\nA100, %s, 2 x £0.05 = £0.10\n__proto__, Proto, 3 x £1000.00 = £3000.00\n\nTotal: £3000.10' % markup
    check(shop.text(".order-text") == order, "odd basket order text %r" % shop.text(".order-text"))
    send = shop.driver.find_element(By.CSS_SELECTOR, ".send-order")
    check(send.get_attribute("href") is None and not shop.shown(".send-order"), "a recipient with '?' still gets a mail link")


def script_errors(driver):
    entries = driver.get_log("browser")
    return [e["message"] for e in entries if e["level"] == "SEVERE" and "favicon.ico" not in e["message"]]


def take_payment(site_copy, scratch, pay_pal):
    """The tea shop's basket takes PayPal and a delivery charge; the program's
    settings name the stand-in."""
    line = 'PAYPAL="TRUE" POSTAGE="%d"/>' % POSTAGE
    check(line in (site_copy / "basket.xml").read_text(encoding="utf-8"), "the basket page of %s lacks %s" % (site_copy, line))
    (scratch / "settings.ini").write_text("[Shop]\nPayPalUrl=%s\n" % pay_pal, encoding="utf-8")


def run(args, scratch):
    site_copy = scratch / args.site.name
    shutil.copytree(args.site, site_copy)
    stand_in = PayPalStandIn()
    server = None
    driver = None
    try:
        if args.serve_folder:
            server = FolderServer(
                args.serve_folder, site_copy, scratch, stand_in.address, args.stylesheet_from
            )
        else:
            take_payment(site_copy, scratch, stand_in.address)
            server = Preview(args.webloom, site_copy, scratch)
        driver = start_browser(scratch, console_log=True)
        shop = Shop(driver, server.address, args.shots)
        lines = shop_on_desktop(shop)
        on_a_phone(shop)
        shop.open("basket.html")
        copy_and_print(shop, lines)
        lines = another_tab(shop, lines)
        stored_values(shop)
        empty_basket(shop, lines)
        pay_by_paypal(shop, stand_in)
        check(not stand_in.posts, "PayPal was sent %d more forms" % len(stand_in.posts))
        if args.serve_folder and (args.serve_folder / "hostile_basket.html").exists():
            odd_basket(shop)
        errors = script_errors(driver)
        check(not errors, "the browser reported errors:\n" + "\n".join(errors))
    finally:
        try:
            if driver is not None:
                driver.quit()
        finally:
            try:
                if server is not None:
                    server.stop()
            finally:
                stand_in.stop()
    server.check_stopped_cleanly()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--webloom", help="the webloom program, whose --preview serves the site")
    source.add_argument("--serve-folder", type=Path, help="serve these rendered pages instead (development)")
    parser.add_argument(
        "--stylesheet-from",
        help="with --serve-folder: the webloom program that writes the stylesheet (its measures and rules)",
    )
    parser.add_argument("--site", type=Path, required=True, help="the saved site folder (copied, never changed)")
    parser.add_argument("--shots", type=Path, required=True, help="folder for the screenshots")
    args = parser.parse_args()
    if args.serve_folder and not args.stylesheet_from:
        parser.error("--serve-folder needs --stylesheet-from")
    args.shots.mkdir(parents=True, exist_ok=True)

    started = time.monotonic()
    scratch = Path(tempfile.mkdtemp(prefix="webloom-browser-"))
    try:
        run(args, scratch)
    except (Failure, WebDriverException, OSError, subprocess.SubprocessError) as error:
        print("FAIL: %s" % error, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("shop in the browser: all checks passed in %.1f s; screenshots in %s" % (time.monotonic() - started, args.shots))
    return 0


if __name__ == "__main__":
    sys.exit(main())
