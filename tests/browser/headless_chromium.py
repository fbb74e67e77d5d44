"""Headless Chromium through Selenium, as the browser checks start it: a
desktop-sized window at a device scale of 1, its profile and the driver's
log in the check's scratch folder."""

import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
DESKTOP = (1280, 900)


def start_browser(scratch, console_log=False):
    """console_log keeps what the pages write to the console, for reading."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in (
        "--headless=new",
        "--user-data-dir=" + str(scratch / "chromium-profile"),
        "--window-size=%d,%d" % DESKTOP,
        "--disable-gpu",
        "--disable-dev-shm-usage",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-extensions",
        "--hide-scrollbars",
        "--force-device-scale-factor=1",
    ):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if console_log:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path=CHROMEDRIVER, log_path=str(scratch / "chromedriver.log"))
    return webdriver.Chrome(service=service, options=options)
