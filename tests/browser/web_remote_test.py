#!/usr/bin/python3
"""The web remote in a real browser: Debian's headless Chromium, driven through Selenium,
opens the output plug-in's page on a running zent-host, picks a protocol, presses Load, picks
a command, presses Send, and sees the green status; /sim/sent then holds the transmission.
A screenshot of the page is saved. Exits 77 (skipped) when Chromium, its driver or Selenium
is not installed.

usage: web_remote_test.py ZENT_HOST_PROGRAM SCREENSHOT.png
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIPPED = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("skipped: python3-selenium is not installed (scripts/setup.sh installs it)")
    sys.exit(SKIPPED)


def served_port(output_file, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        with open(output_file) as f:
            found = re.search(r"serving on http://127\.0\.0\.1:(\d+)", f.read())
        if found:
            return int(found.group(1))
        time.sleep(0.05)
    raise RuntimeError("the host did not start: " + open(output_file).read())


def sent_count(base):
    with urllib.request.urlopen(base + "/sim/sent", timeout=10) as response:
        return json.loads(response.read())


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, screenshot = sys.argv[1], sys.argv[2]
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.path.exists(tool):
            print(f"skipped: {tool} is not installed (scripts/setup.sh installs it)")
            return SKIPPED

    folder = tempfile.mkdtemp(prefix="zent-browser-")
    host = None
    browser = None
    try:
        subprocess.run([program, "--init", folder], check=True, capture_output=True)
        output = os.path.join(folder, "host.txt")
        with open(output, "w") as out:
            host = subprocess.Popen([program, "--plugins", folder, "--headless",
                                     "--listen", "127.0.0.1:0"], stdout=out, stderr=out)
        base = "http://127.0.0.1:%d" % served_port(output)
        before = sent_count(base)["count"]

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=800,600"):
            options.add_argument(argument)
        browser = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        wait = WebDriverWait(browser, 20)

        browser.get(base + "/output")
        Select(browser.find_element(By.NAME, "ProtList")).select_by_visible_text("NEC")
        browser.find_element(By.ID, "btn_load").click()
        wait.until(lambda b: "Command List loaded" in b.page_source)
        commands = [o.text for o in Select(browser.find_element(By.NAME, "CmdList")).options]
        assert "VolUp" in commands, commands
        Select(browser.find_element(By.NAME, "CmdList")).select_by_visible_text("VolUp")
        browser.find_element(By.ID, "btn_send").click()
        wait.until(lambda b: "Command sent successfully!" in b.page_source)
        colour = browser.execute_script(
            "return window.getComputedStyle(document.body).backgroundColor")
        assert colour == "rgb(0, 255, 0)", colour
        selected = Select(browser.find_element(By.NAME, "CmdList")).first_selected_option.text
        assert selected == "VolUp", selected

        os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
        assert browser.save_screenshot(screenshot), screenshot
        print("screenshot saved to " + screenshot)

        sent = sent_count(base)
        assert sent["count"] == before + 1, sent["count"]
        last = sent["transmissions"][-1]
        assert last["slotMicros"] == 550 and last["durations"][:2] == [8800, 4400], last
        print("web remote: NEC VolUp sent, page green, transmission %d in /sim/sent" % last["index"])
        return 0
    finally:
        if browser is not None:
            browser.quit()
        if host is not None:
            host.send_signal(signal.SIGTERM)
            try:
                status = host.wait(20)
            except subprocess.TimeoutExpired:
                host.kill()
                status = "killed"
            if status != 0:
                print("the host did not end cleanly: %s" % status)
                sys.exit(1)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
