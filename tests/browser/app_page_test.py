#!/usr/bin/python3
"""The host's browser page (/app) in Debian's headless Chromium through Selenium, against a
running zent-host on the simulated interface. One part of the page per run:

  learn     learn a key pressed on the virtual remote, see its waveform, family, code and
            verdict, store it, map it to an input event, press it again and see the event;
            a name clash, a bad name and a second store refused in the page's words; a learn that
            times out and one that is cancelled leave monitoring on
  remote    a tap sends once (seen in /sim/sent), a held key repeats until released, a
            failed send shows on the status line           (needs GET /host/commands)
  live      received commands with their repeat counter, input events, pause and clear
                                                            (needs GET /events)
  offline   the host stopped: the page says offline; started again: the page recovers
  import    a lircd.conf uploaded: the dry run shows the section first, the import writes it
  security  a page of another origin cannot send or learn (403); a host on a non-loopback
            address answers a browser without the token with the token prompt

Screenshots at 390x844 and 1280x800 go to the artefact folder. Exits 77 (skipped) when
Chromium, its driver or Selenium is missing, or when the host lacks a route the part needs.

usage: app_page_test.py ZENT_HOST_PROGRAM PART ARTEFACT_FOLDER
"""
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

SKIPPED = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
PHONE = (390, 844)
DESKTOP = (1280, 800)
TOKEN = "a-test-token-of-enough-length-0123"

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("skipped: python3-selenium is not installed (scripts/setup.sh installs it)")
    sys.exit(SKIPPED)


class Skip(Exception):
    pass


# --- the host --------------------------------------------------------------------------------

class Host:
    def __init__(self, program, folder, listen="127.0.0.1:0", extra=()):
        self.program, self.folder = program, folder
        self.output = os.path.join(folder, "host-%d.txt" % time.time_ns())
        with open(self.output, "w") as out:
            self.process = subprocess.Popen(
                [program, "--plugins", folder, "--headless", "--listen", listen, *extra],
                stdout=out, stderr=out)
        self.stopped = False
        self.port = self.served_port()
        self.base = "http://127.0.0.1:%d" % self.port

    def served_port(self, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            with open(self.output) as f:
                found = re.search(r"serving on http://[0-9.]+:(\d+)", f.read())
            if found:
                return int(found.group(1))
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise RuntimeError("the host did not start: " + open(self.output).read())

    def stop(self):
        if self.stopped:
            return
        self.stopped = True
        self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = "killed"
        if status != 0:
            raise AssertionError("the host did not end cleanly: %s" % status)


def request(base, path, fields=None, headers=None):
    """(status, parsed JSON or text) of a GET, or of a form POST when fields are given."""
    data = urllib.parse.urlencode(fields).encode() if fields is not None else None
    req = urllib.request.Request(base + path, data=data, headers=headers or {})
    try:
        with urllib.request.urlopen(req, timeout=10) as response:
            status, body = response.status, response.read()
    except urllib.error.HTTPError as error:
        status, body = error.code, error.read()
    try:
        return status, json.loads(body)
    except ValueError:
        return status, body.decode("utf-8", "replace")


def sony_signal(bits):
    """A Sony frame as the virtual remote takes it: the 2200 us leader, then a 550 us space and
    a 550 us (0) or 1100 us (1) mark for each bit."""
    durations = [2200]
    for bit in bits:
        durations += [550, 1100 if bit == "1" else 550]
    return "\n".join(("pulse %d" if i % 2 == 0 else "space %d") % d for i, d in enumerate(durations))


def press(base, bits, frames=5):
    """The key held briefly: the frame repeated, 45 ms apart, as a Sony remote sends it."""
    status, body = request(base, "/sim/remote", {"signal": sony_signal(bits), "repeat": frames,
                                                 "interval": 45000})
    assert status == 200, body


def log_entries(base):
    status, body = request(base, "/log")
    assert status == 200, body
    return body["entries"]


def wait_until(predicate, seconds=10, what="the condition"):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


# --- the browser -----------------------------------------------------------------------------

def make_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    arguments = ["--headless", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-dev-shm-usage", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % DESKTOP]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def set_size(browser, size):
    """The page's own viewport at size: the window is grown by what its frame takes."""
    browser.set_window_size(*size)
    inner = browser.execute_script("return [window.innerWidth, window.innerHeight]")
    browser.set_window_size(2 * size[0] - inner[0], 2 * size[1] - inner[1])
    inner = browser.execute_script("return [window.innerWidth, window.innerHeight]")
    assert inner == list(size), inner


def no_overflow(browser):
    wide = browser.execute_script(
        "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    assert wide <= 0, "the page is %d px wider than the window" % wide


def shoot(browser, folder, name):
    path = os.path.join(folder, name)
    assert browser.save_screenshot(path), path
    print("screenshot saved to " + path)


def shoot_both(browser, folder, name):
    for size, label in ((PHONE, "390x844"), (DESKTOP, "1280x800")):
        set_size(browser, size)
        no_overflow(browser)
        shoot(browser, folder, "%s-%s.png" % (name, label))


def tab(browser, name):
    browser.find_element(By.ID, "tab-" + name).click()


def text_of(browser, element_id):
    return browser.find_element(By.ID, element_id).text


def status_line(browser):
    line = browser.find_element(By.ID, "status")
    # Its whole text: the line shows two lines of it at most.
    return line.get_attribute("textContent"), line.get_attribute("class")


# --- the parts -------------------------------------------------------------------------------

NEW_KEY = "000110010000"


# A person presses the key a moment after the page says it listens, not in the same instant
# (a press that begins before the learn's first look is caught inside its first frame).
REACTION_S = 0.4


def learn_one(browser, wait, base, bits):
    browser.find_element(By.ID, "learn-start").click()
    wait.until(lambda b: "learning" in status_line(b)[1])
    time.sleep(REACTION_S)
    press(base, bits)
    wait.until(lambda b: b.find_element(By.ID, "learn-start").is_enabled())


def store_as(browser, wait, name, message):
    """Types the name into the store form, stores, and waits for the form's message."""
    field = browser.find_element(By.ID, "store-name")
    field.clear()
    field.send_keys(name)
    browser.find_element(By.CSS_SELECTOR, "#store-form button[type=submit]").click()
    wait.until(lambda b: text_of(b, "store-message") == message)


def part_learn(browser, wait, host, artefacts):
    base = host.base
    browser.get(base + "/app")
    tab(browser, "learn")
    set_size(browser, PHONE)
    browser.find_element(By.ID, "learn-start").click()
    wait.until(lambda b: "learning" in status_line(b)[1])
    assert browser.find_element(By.ID, "learn-cancel").is_enabled(), "no Cancel while learning"
    shoot_both(browser, artefacts, "learn-in-progress")
    time.sleep(REACTION_S)
    press(base, NEW_KEY)
    wait.until(lambda b: text_of(b, "learn-code") == "G" + NEW_KEY)
    assert text_of(browser, "learn-family") == "SONY", text_of(browser, "learn-family")
    assert text_of(browser, "learn-bits") == "12", text_of(browser, "learn-bits")
    assert text_of(browser, "learn-verdict") == "Validated: this code may be stored.", text_of(browser, "learn-verdict")
    points = browser.find_element(By.CSS_SELECTOR, "#wave polyline").get_attribute("points")
    assert len(points.split()) > 2 * 2 * 12, "the waveform shows every edge of the press"
    shoot_both(browser, artefacts, "learn-captured")

    # The manager's checks, in the page's own words.
    Select(browser.find_element(By.ID, "store-protocol")).select_by_visible_text("SONY")
    for name, message in (("Power", "This command name is in use for the current protocol."),
                          ("two words", "A name holds letters, digits, '-' and '_' only, no spaces.")):
        store_as(browser, wait, name, message)
        assert "failed" in status_line(browser)[1], status_line(browser)
    store_as(browser, wait, "Input1", "Stored as SONY&Input1.")
    with open(os.path.join(host.folder, "tovrel.cfg"), "rb") as config:
        stored = config.read()
    assert b"G" + NEW_KEY.encode() + b",Input1\r\n" in stored
    # Stored once: a second Store asks for the next key and writes nothing.
    store_as(browser, wait, "Input2", "This key is stored now. Learn the next key to store another.")
    with open(os.path.join(host.folder, "tovrel.cfg"), "rb") as config:
        assert config.read() == stored
    if request(base, "/host/commands")[0] != 404:
        # Sendable at once: its key is on the remote.
        tab(browser, "remote")
        key = wait.until(lambda b: b.find_element(By.CSS_SELECTOR, '#remote button[aria-label="Input1, SONY"]'))
        sent = request(base, "/sim/sent")[1]["count"]
        key.send_keys("\n")
        wait.until(lambda b: "sent" in status_line(b)[1])
        assert request(base, "/sim/sent")[1]["count"] == sent + 1
        tab(browser, "learn")

    # A stored code is refused with the name it is stored under.
    learn_one(browser, wait, base, NEW_KEY)
    assert text_of(browser, "learn-verdict") == "Already stored as SONY&Input1.", text_of(browser, "learn-verdict")

    # Mapped to a new input event, through the event editor.
    wait.until(lambda b: b.find_element(By.ID, "map-form").is_displayed())
    browser.find_element(By.ID, "map-id").clear()
    browser.find_element(By.ID, "map-id").send_keys("learnt-1")
    browser.find_element(By.CSS_SELECTOR, "#map-form button[type=submit]").click()
    wait.until(lambda b: text_of(b, "map-message") == "Input event learnt-1 added for SONY&Input1.")
    live = request(base, "/host/status")[0] == 200 and events_served(base)
    if live:
        tab(browser, "live")
        wait.until(lambda b: text_of(b, "live-state") == "Live")
    before = len(log_entries(base))
    press(base, NEW_KEY)
    event = wait_until(lambda: [e for e in log_entries(base)[before:] if e.get("kind") == "input-event"
                                and e.get("id") == "learnt-1"], what="the mapped input event")
    assert event[0]["value"] == "SONY&Input1", event
    if live:
        # The event arrives on the page as it happens.
        wait.until(lambda b: [r for r in b.find_elements(By.CSS_SELECTOR, "#live li.event")
                              if "learnt-1 = SONY&Input1" in r.text])
        shoot_both(browser, artefacts, "live-learnt-event")
    tab(browser, "events")
    wait.until(lambda b: "Input1 — SONY&Input1 [learnt-1]" in text_of(b, "events-input"))

    # Disabled through the editor: the press raises nothing; enabled again.
    browser.find_element(By.CSS_SELECTOR, 'button[aria-label="Disable input event Input1"]').click()
    wait.until(lambda b: text_of(b, "events-message") == "Event Input1 disabled.")
    wait.until(lambda b: "(disabled)" in text_of(b, "events-input"))
    shoot_both(browser, artefacts, "events")
    before = len(log_entries(base))
    press(base, NEW_KEY)
    time.sleep(1.5)
    raised = [e for e in log_entries(base)[before:] if e.get("kind") == "input-event"]
    assert raised == [], raised
    browser.find_element(By.CSS_SELECTOR, 'button[aria-label="Enable input event Input1"]').click()
    wait.until(lambda b: text_of(b, "events-message") == "Event Input1 enabled.")

    # A learn that times out and one that is cancelled leave monitoring on.
    tab(browser, "learn")
    browser.find_element(By.ID, "learn-start").click()
    wait.until(lambda b: b.find_element(By.ID, "learn-cancel").is_enabled())
    browser.find_element(By.ID, "learn-cancel").click()
    wait.until(lambda b: text_of(b, "learn-message") == "The learn was cancelled.")
    assert request(base, "/host/status")[1]["monitoring"] is True, "monitoring off after a cancel"
    browser.find_element(By.ID, "learn-start").click()
    WebDriverWait(browser, 20).until(lambda b: text_of(b, "learn-message") == "No key press arrived in time.")
    text, state = status_line(browser)
    assert "failed" in state and text == "No key press arrived in time.", (text, state)
    assert request(base, "/host/status")[1]["monitoring"] is True, "monitoring off after a time-out"
    before = len(log_entries(base))
    press(base, NEW_KEY)
    wait_until(lambda: [e for e in log_entries(base)[before:] if e.get("id") == "learnt-1"],
               what="the input event after the time-out")
    print("learn: learnt, refused a clash and a bad name, stored, mapped, raised; "
          "cancel and time-out left monitoring on")


def use_zonbo(folder):
    config = os.path.join(folder, "tovrel.cfg")
    with open(config, "rb") as f:
        text = f.read()
    assert b"ZONBO= 0\r\n" in text
    with open(config, "wb") as f:
        f.write(text.replace(b"ZONBO= 0\r\n", b"ZONBO= 1\r\n"))


def part_remote(browser, wait, host, artefacts):
    base = host.base
    status, commands = request(base, "/host/commands")
    if status == 404:
        raise Skip("this host has no GET /host/commands")
    browser.get(base + "/app")
    wait.until(lambda b: b.find_element(By.CSS_SELECTOR, '#remote button[aria-label="VolUp, NEC"]'))
    script_sizes = ("return performance.getEntriesByType('resource').filter(e => e.name.endsWith('/app/app.js'))"
                    ".map(e => [e.transferSize, e.encodedBodySize, e.decodedBodySize])")
    first = browser.execute_script(script_sizes)
    assert first and first[0][1] < first[0][2], ("app.js not compressed", first)
    # Loaded again, the browser's copy is revalidated: a 304, no body on the wire.
    browser.get(base + "/app")
    key = wait.until(lambda b: b.find_element(By.CSS_SELECTOR, '#remote button[aria-label="VolUp, NEC"]'))
    again = browser.execute_script(script_sizes)
    assert again and again[0][0] < first[0][1], ("app.js sent again in full", first, again)
    # The Zonbo interface is on: the zone chooser is there.
    wait.until(lambda b: b.find_element(By.ID, "zone").is_displayed())
    Select(browser.find_element(By.ID, "zone")).select_by_value("3")
    before = request(base, "/sim/sent")[1]["count"]
    key.send_keys("\n")  # Enter from the keyboard: one send
    wait.until(lambda b: "sent" in status_line(b)[1])
    assert request(base, "/sim/sent")[1]["count"] == before + 1
    shoot_both(browser, artefacts, "remote")

    # On a phone a tap moves no key: the status line keeps its height whatever it says.
    set_size(browser, PHONE)
    key = browser.find_element(By.CSS_SELECTOR, '#remote button[aria-label="VolUp, NEC"]')
    browser.execute_script("arguments[0].scrollIntoView({block: 'center'})", key)
    place = key.rect
    status_height = browser.find_element(By.ID, "status").rect["height"]
    for text in ("Starting…", "Last operation status: Command sent successfully! " * 3):
        browser.execute_script("showStatus(arguments[0], 'sent')", text)
        assert browser.find_element(By.ID, "status").rect["height"] == status_height, text
    before_tap = request(base, "/sim/sent")[1]["count"]
    key.send_keys("\n")
    wait.until(lambda b: request(base, "/sim/sent")[1]["count"] > before_tap)
    wait.until(lambda b: "sent" in status_line(b)[1])
    assert key.rect == place, (place, key.rect)

    # Held: repeats while held, none after the release.
    start = request(base, "/sim/sent")[1]["count"]
    ActionChains(browser).click_and_hold(key).pause(1.6).release().perform()
    wait.until(lambda b: "Released" in status_line(b)[0])
    after_release = request(base, "/sim/sent")[1]["count"]
    assert after_release >= start + 2, (start, after_release)
    time.sleep(0.6)
    assert request(base, "/sim/sent")[1]["count"] == after_release, "a repeat after the release"

    # A press the browser takes back (a gesture) sends nothing.
    before_cancel = request(base, "/sim/sent")[1]["count"]
    browser.execute_script(
        "const k = arguments[0];"
        "k.dispatchEvent(new PointerEvent('pointerdown', {button: 0, pointerId: 7, bubbles: true}));"
        "k.dispatchEvent(new PointerEvent('pointercancel', {pointerId: 7, bubbles: true}));", key)
    time.sleep(1.2)  # past the time a press becomes a held key
    assert request(base, "/sim/sent")[1]["count"] == before_cancel, "a cancelled press sent"

    # A failed send: the host gone when the key is tapped.
    host.stop()
    key.send_keys("\n")
    wait.until(lambda b: "failed" in status_line(b)[1])
    assert "Not sent" in status_line(browser)[0], status_line(browser)
    shoot_both(browser, artefacts, "failed-send")
    print("remote: a tap sent once, a hold repeated until released, a cancelled press sent "
          "nothing, a failed send shown")


def events_served(base):
    try:
        with urllib.request.urlopen(base + "/events", timeout=2) as response:
            response.read(1)
    except urllib.error.HTTPError as error:
        return error.code != 404
    except OSError:
        pass
    return True


def part_live(browser, wait, host, artefacts):
    base = host.base
    if not events_served(base):
        raise Skip("this host has no GET /events")
    browser.get(base + "/app")
    tab(browser, "live")
    wait.until(lambda b: text_of(b, "live-state") == "Live")
    press(base, "101010010000", frames=4)  # SONY Power, held for four frames
    row = wait.until(lambda b: [r for r in b.find_elements(By.CSS_SELECTOR, "#live li.received")
                                if "SONY&Power" in r.text and "×" in r.text])
    assert re.search(r"×[2-4]", row[0].text), row[0].text
    shoot_both(browser, artefacts, "live")
    browser.find_element(By.ID, "live-pause").click()
    count = len(browser.find_elements(By.CSS_SELECTOR, "#live li"))
    press(base, "101010010000")
    time.sleep(1.0)
    assert len(browser.find_elements(By.CSS_SELECTOR, "#live li")) == count, "paused, yet a row came"
    browser.find_element(By.ID, "live-clear").click()
    assert browser.find_elements(By.CSS_SELECTOR, "#live li") == []
    print("live: received with repeat counter, paused and cleared")


def part_offline(browser, wait, host, artefacts, program, folder):
    base = host.base
    browser.get(base + "/app")
    wait.until(lambda b: status_line(b)[0] == "Connected to the host.")
    port = host.port
    host.stop()
    WebDriverWait(browser, 15).until(lambda b: "offline" in status_line(b)[1])
    assert status_line(browser)[0].startswith("Offline"), status_line(browser)
    shoot_both(browser, artefacts, "offline")
    again = Host(program, folder, listen="127.0.0.1:%d" % port)
    try:
        WebDriverWait(browser, 20).until(lambda b: status_line(b)[0] == "Connected to the host.")
        # The page works again: a learn starts and is cancelled.
        tab(browser, "learn")
        browser.find_element(By.ID, "learn-start").click()
        wait.until(lambda b: b.find_element(By.ID, "learn-cancel").is_enabled())
        browser.find_element(By.ID, "learn-cancel").click()
        wait.until(lambda b: text_of(b, "learn-message") == "The learn was cancelled.")
    finally:
        again.stop()
    print("offline: said so while the host was stopped, recovered when it came back")


class ForeignPage(http.server.BaseHTTPRequestHandler):
    """A page of another origin (another port) that tries to learn and to send."""
    target = ""

    def do_GET(self):
        page = ("<!DOCTYPE html><title>foreign</title><script>"
                "const t=%s;const o={method:'POST',mode:'no-cors',"
                "headers:{'Content-Type':'application/x-www-form-urlencoded'}};"
                "Promise.allSettled([fetch(t+'/host/learn',Object.assign({body:'timeout=5'},o)),"
                "fetch(t+'/host/send',Object.assign({body:'protocol=NEC&command=VolUp'},o)),"
                "fetch(t+'/output',Object.assign({body:'ProtList=NEC&CmdList=VolUp&Zone=0&Send=Send'},o))])"
                ".then(()=>{document.title='tried'});</script>" % json.dumps(self.target))
        body = page.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def part_security(browser, wait, host, artefacts, program, folder):
    base = host.base
    foreign = {"Origin": "http://127.0.0.1:1"}
    for path, fields in (("/host/learn", {"timeout": "5"}), ("/host/learn/store", {"protocol": "SONY", "name": "X"}),
                         ("/host/send", {"protocol": "NEC", "command": "VolUp"})):
        status, body = request(base, path, fields, foreign)
        assert status == 403, (path, status, body)
    attempt = request(base, "/host/learn")[1]["attempt"]
    sent = request(base, "/sim/sent")[1]["count"]
    ForeignPage.target = base
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ForeignPage)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        browser.get("http://127.0.0.1:%d/" % server.server_address[1])
        wait.until(lambda b: b.title == "tried")
    finally:
        server.shutdown()
    time.sleep(0.5)
    assert request(base, "/host/learn")[1]["attempt"] == attempt, "a foreign page started a learn"
    assert request(base, "/sim/sent")[1]["count"] == sent, "a foreign page sent"

    # A host on a non-loopback address: a browser without the token gets the prompt.
    host.stop()
    token_file = os.path.join(folder, "token.txt")
    with open(token_file, "w") as f:
        f.write(TOKEN + "\n")
    guarded = Host(program, folder, listen="0.0.0.0:0", extra=("--token-file", token_file))
    try:
        browser.get(guarded.base + "/app")
        field = wait.until(lambda b: b.find_element(By.ID, "token"))
        assert browser.title == "Access token needed", browser.title
        assert browser.find_elements(By.ID, "remote") == [], "the remote shown without the token"
        shoot_both(browser, artefacts, "token-prompt")
        field = browser.find_element(By.ID, "token")
        field.send_keys(TOKEN)
        field.submit()
        wait.until(lambda b: b.find_elements(By.ID, "remote"))
        wait.until(lambda b: status_line(b)[0] == "Connected to the host.")
        assert "?token=" in browser.current_url or "token=" in browser.current_url
        browser.get(guarded.base + "/app")  # the browser kept it: no prompt again
        wait.until(lambda b: b.find_elements(By.ID, "remote"))
    finally:
        guarded.stop()
    print("security: another origin refused (403) and changed nothing; the token prompt answered "
          "a browser without the token")


def part_import(browser, wait, host, artefacts):
    base = host.base
    if request(base, "/host/import", {"file": ""})[0] == 404:
        raise Skip("this host has no POST /host/import")
    definition = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats",
                                               "fixtures", "reverse.conf"))
    config = os.path.join(host.folder, "tovrel.cfg")
    before = open(config, "rb").read()
    browser.get(base + "/app")
    tab(browser, "import")
    browser.find_element(By.ID, "import-file").send_keys(definition)
    browser.find_element(By.CSS_SELECTOR, "#import-form button[type=submit]").click()
    wait.until(lambda b: "[RevAmp]" in text_of(b, "import-result"))
    assert text_of(browser, "import-message").startswith("Dry run: nothing written yet.")
    assert open(config, "rb").read() == before, "the dry run wrote the file"
    shoot_both(browser, artefacts, "import-dry-run")
    browser.find_element(By.ID, "import-write").click()
    wait.until(lambda b: text_of(b, "import-message") == "Imported and saved.")
    assert b"[RevAmp]\r\n" in open(config, "rb").read()
    print("import: the dry run showed [RevAmp] and wrote nothing; the import wrote it")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program, part, artefacts = sys.argv[1:]
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.path.exists(tool):
            print(f"skipped: {tool} is not installed (scripts/setup.sh installs it)")
            return SKIPPED
    os.makedirs(artefacts, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="zent-app-")
    profile = tempfile.mkdtemp(prefix="zent-chromium-")
    host = browser = None
    try:
        subprocess.run([program, "--init", folder], check=True, capture_output=True)
        if part == "remote":
            use_zonbo(folder)
        host = Host(program, folder)
        browser = make_browser(profile)
        wait = WebDriverWait(browser, 15)
        if part == "learn":
            part_learn(browser, wait, host, artefacts)
        elif part == "remote":
            part_remote(browser, wait, host, artefacts)
        elif part == "live":
            part_live(browser, wait, host, artefacts)
        elif part == "import":
            part_import(browser, wait, host, artefacts)
        elif part == "offline":
            part_offline(browser, wait, host, artefacts, program, folder)
        elif part == "security":
            part_security(browser, wait, host, artefacts, program, folder)
        else:
            print("no such part: " + part)
            return 2
        return 0
    except Skip as reason:
        print("skipped: %s" % reason)
        return SKIPPED
    except TimeoutException:
        if browser is not None:
            shoot(browser, artefacts, "failure-%s.png" % part)
            print("page text at the time-out:\n" + browser.find_element(By.TAG_NAME, "body").text)
        raise
    finally:
        if browser is not None:
            browser.quit()
        if host is not None:
            host.stop()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
