#!/usr/bin/env python3
"""A short scripted tour of a running Zent host on the simulated interface.

It makes sure the tour's mappings are there (an input event for SONY Power, an output event
for NEC VolUp, and the host action joining them, all through the host's own routes), presses
SONY Power on the virtual remote, and follows the press: the input event in /log, the host
action firing the output event, and its transmission in /sim/sent. Exits 0 when every step
was seen, 1 (saying which step failed) otherwise.
"""
import argparse
import json
import subprocess
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

INPUT_EVENT = "tour-tv-on"
OUTPUT_EVENT = "tour-amp-up"


class Host:
    def __init__(self, address):
        self.base = "http://" + address

    def get(self, path):
        with urllib.request.urlopen(self.base + path, timeout=15) as response:
            return json.loads(response.read().decode())

    def post(self, path, fields=None, body=None):
        data = body.encode() if body is not None else urllib.parse.urlencode(fields).encode()
        request = urllib.request.Request(self.base + path, data=data, method="POST")
        with urllib.request.urlopen(request, timeout=15) as response:
            return json.loads(response.read().decode())


def step(text):
    print("* " + text, flush=True)


def fail(text):
    print("tour failed: " + text, file=sys.stderr)
    sys.exit(1)


def ensure_event(host, plugin, event_id, name, protocol, command):
    if event_id in host.get("/host/events?plugin=" + plugin)["ids"]:
        step(f"{plugin} event {event_id} is there already")
        return
    answer = host.post("/host/events", {"plugin": plugin, "id": event_id, "name": name,
                                        "description": "added by the tour",
                                        "protocol": protocol, "command": command})
    if answer.get("result") != 1:
        fail(f"the {plugin} plug-in did not add {event_id}: {answer}")
    step(f"added {plugin} event {event_id} -> {answer['value']}")


def ensure_action(host):
    actions = host.get("/host/actions")["actions"]
    if {"input": INPUT_EVENT, "output": OUTPUT_EVENT} in actions:
        step(f"host action {INPUT_EVENT} -> {OUTPUT_EVENT} is there already")
        return
    host.post("/host/actions", {"input": INPUT_EVENT, "output": OUTPUT_EVENT})
    step(f"added host action: when {INPUT_EVENT}, fire {OUTPUT_EVENT}")


def wait_for(what, probe, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what + " within %d s" % seconds)


def log_entry(host, after, kind, event_id):
    for entry in host.get("/log?after=%d" % after)["entries"]:
        if entry["kind"] == kind and entry.get("id") == event_id:
            return entry
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1:8080")
    parser.add_argument("--send", required=True, help="the zent-send tool")
    parser.add_argument("--config", required=True, help="the host's tovrel.cfg")
    args = parser.parse_args()
    host = Host(args.host)

    try:
        status = host.get("/host/status")
    except (urllib.error.URLError, OSError) as e:
        fail(f"no host at {args.host} ({e}); start it first with: bash scripts/run.sh")
    for side in ("input", "output"):
        if not status[side]["running"]:
            fail(f"{status[side]['progId']} is not running: {status[side]['problem']}")
    if not status["monitoring"]:
        fail("the input plug-in is not monitoring (was the host started with --no-monitor?)")
    step(f"host at {host.base}: both plug-ins running, monitoring on")

    ensure_event(host, "input", INPUT_EVENT, "TV on", "SONY", "Power")
    ensure_event(host, "output", OUTPUT_EVENT, "Amplifier volume up", "NEC", "VolUp")
    ensure_action(host)

    cursor = host.get("/log")["last"]
    sent_before = host.get("/sim/sent")["count"]
    press = subprocess.run([args.send, "--config", args.config, "SONY&Power"],
                           check=True, capture_output=True, text=True).stdout
    signal = "\n".join(line for line in press.splitlines() if line.startswith(("pulse", "space")))
    host.post("/sim/remote", body=signal)
    step("pressed SONY Power on the virtual remote")

    entry = wait_for("input event " + INPUT_EVENT,
                     lambda: log_entry(host, cursor, "input-event", INPUT_EVENT))
    step(f"/log: input event {entry['id']} = {entry['value']} (entry {entry['seq']})")
    fired = wait_for("output event " + OUTPUT_EVENT,
                     lambda: log_entry(host, cursor, "output-fired", OUTPUT_EVENT))
    step(f"/log: the host action fired {fired['id']} ({fired['value']})")
    if not fired["value"].startswith("result 1"):
        fail("the output plug-in did not send: " + fired["value"])
    sent = wait_for("transmission", lambda: host.get("/sim/sent?after=%d" % sent_before)["transmissions"])
    last = sent[-1]
    step("/sim/sent: transmission %d, slot %d us, line %d, %d durations, starting %s"
         % (last["index"], last["slotMicros"], last["line"], len(last["durations"]),
            " ".join(str(d) for d in last["durations"][:4])))
    print("tour complete")


if __name__ == "__main__":
    main()
