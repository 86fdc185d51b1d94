#!/usr/bin/python3
"""The host program under a long load: REQUESTS requests from 32 keep-alive clients (their
sources spread over several loopback addresses), keys pressed on the virtual remote now and
then, while 100 live-stream listeners stay connected. Every answer is checked; the host's memory and open descriptors must stay flat.

usage: host_soak.py ZENT_HOST_PROGRAM [REQUESTS]"""

import asyncio
import json
import os
import re
import subprocess
import sys
import tempfile
import time

CLIENTS = 32
LISTENERS = 100
WARMUP = 5_000
# What the host may grow by over the run: allocator pages, not one answer's worth a request.
MOST_RSS_GROWTH_KB = 16 * 1024


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


async def settled(pid):
    """Memory and descriptors once the clients' closed connections are gone from the host."""
    last = None
    for _ in range(40):
        now = descriptors(pid)
        if now == last:
            break
        last = now
        await asyncio.sleep(0.1)
    return rss_kb(pid), descriptors(pid)


class Failure(Exception):
    pass


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    status = int(head[9:12])
    match = re.search(rb"\r\ncontent-length: *(\d+)", head, re.IGNORECASE)
    body = await reader.readexactly(int(match.group(1))) if match else b""
    return status, head, body


KEY_PRESS = "pulse 2400\nspace 600\npulse 1200\nspace 600\npulse 600\n"


# Each request and what a right answer holds; now and then a key pressed on the virtual remote.
def request_for(n, port):
    host = f"Host: 127.0.0.1:{port}\r\n"
    if n % 1000 == 999:
        return (f"POST /sim/remote HTTP/1.1\r\n{host}Content-Type: text/plain\r\n"
                f"Content-Length: {len(KEY_PRESS)}\r\n\r\n{KEY_PRESS}".encode(),
                lambda s, b: s == 200 and json.loads(b)["frames"] == 1)
    kind = n % 4
    if kind == 0:
        return (f"GET /output HTTP/1.1\r\n{host}\r\n".encode(),
                lambda s, b: s == 200 and b.startswith(b"<HTML>") and b"</HTML>" in b)
    if kind == 1:
        return (f"GET /log?after=0 HTTP/1.1\r\n{host}\r\n".encode(),
                lambda s, b: s == 200 and "entries" in json.loads(b))
    if kind == 2:
        zone = n % 9
        form = f"zone={zone}"
        return (f"POST /sim/zone HTTP/1.1\r\n{host}Content-Type: application/x-www-form-urlencoded\r\n"
                f"Content-Length: {len(form)}\r\n\r\n{form}".encode(),
                lambda s, b, zone=zone: s == 200 and json.loads(b) == {"zone": zone})
    return (f"GET /host/status HTTP/1.1\r\n{host}\r\n".encode(),
            lambda s, b: s == 200 and json.loads(b)["output"]["running"] is True)


async def client(index, port, counter, total, wrong):
    reader, writer = await asyncio.open_connection("127.0.0.1", port,
                                                   local_addr=(f"127.0.0.{10 + index % 8}", 0))
    try:
        while True:
            n = counter[0]
            if n >= total:
                return
            counter[0] += 1
            request, right = request_for(n, port)
            writer.write(request)
            status, head, body = await read_answer(reader)
            if not right(status, body):
                wrong.append((n, status, body[:120]))
    finally:
        writer.close()


async def listener(index, port, state):
    reader, writer = await asyncio.open_connection("127.0.0.1", port,
                                                   local_addr=(f"127.0.0.{30 + index % 10}", 0))
    writer.write(f"GET /events HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
    head = await reader.readuntil(b"\r\n\r\n")
    if head[9:12] != b"200" or b"text/event-stream" not in head:
        raise Failure(f"listener {index} was answered {head[:60]!r}")
    state["connected"] += 1
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                state["closed"] += 1
                return
    finally:
        writer.close()


async def load(port, total, counter, wrong):
    await asyncio.gather(*(client(i, port, counter, total, wrong) for i in range(CLIENTS)))


async def soak(port, pid, requests, check_memory=True):
    state = {"connected": 0, "closed": 0}
    listeners = [asyncio.create_task(listener(i, port, state)) for i in range(LISTENERS)]
    while state["connected"] < LISTENERS:
        await asyncio.sleep(0.05)
        for task in listeners:
            if task.done() and task.exception():
                raise task.exception()
    wrong = []
    counter = [0]
    await load(port, WARMUP, counter, wrong)
    before = await settled(pid)
    start = time.monotonic()
    counter = [0]
    await load(port, requests, counter, wrong)
    took = time.monotonic() - start
    after = await settled(pid)
    print(f"{requests} requests from {CLIENTS} clients in {took:.1f} s ({requests / took:.0f}/s), "
          f"{LISTENERS} listeners; memory {before[0]} -> {after[0]} kB, "
          f"descriptors {before[1]} -> {after[1]}")
    if wrong:
        raise Failure(f"{len(wrong)} wrong answers, the first: {wrong[0]}")
    if state["closed"]:
        raise Failure(f"{state['closed']} listeners were closed during the run")
    if check_memory and after[0] - before[0] > MOST_RSS_GROWTH_KB:
        raise Failure(f"the host grew by {after[0] - before[0]} kB")
    if after[1] != before[1]:
        raise Failure(f"the host's descriptors went from {before[1]} to {after[1]}")
    for task in listeners:
        task.cancel()


def main():
    program = sys.argv[1]
    options = [a for a in sys.argv[2:] if a.startswith("--")]
    counts = [a for a in sys.argv[2:] if not a.startswith("--")]
    requests = int(counts[0]) if counts else 200_000
    check_memory = "--no-memory-check" not in options
    if not check_memory:
        print("the host's memory is not judged: a sanitizer holds freed memory back")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, "--init", folder], check=True, stdout=subprocess.DEVNULL)
        host = subprocess.Popen([program, "--headless", "--plugins", folder, "--listen", "127.0.0.1:0"],
                                stdout=subprocess.PIPE, text=True)
        try:
            port = None
            for line in host.stdout:
                found = re.search(r"serving on http://127\.0\.0\.1:(\d+)", line)
                if found:
                    port = int(found.group(1))
                    break
            if port is None:
                raise Failure("the host did not say where it serves")
            asyncio.run(soak(port, host.pid, requests, check_memory))
        finally:
            host.terminate()
            host.wait(timeout=10)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("FAILED:", failure)
        sys.exit(1)
