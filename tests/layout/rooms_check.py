#!/usr/bin/env python3
"""The rooms of hosting/ and driver/linux/ keep their arrows: a room includes only the rooms
listed before it (for hosting/, in the order its CMakeLists.txt adds them; for driver/linux/,
a back end only the common room), links only them, and no folder of product sources holds
more than 25 files. Prints each breach; exit 1 when there is one."""
import os
import re
import sys

ROOT = sys.argv[1]
PRODUCT = ["app", "bench", "bridges", "driver", "editor", "engine", "events", "formats", "fuzz",
           "host", "hosting", "input", "manager", "output", "packaging", "plugin", "tools", "ui"]
MOST_FILES = 25
breaches = []


def hosting_order():
    text = open(os.path.join(ROOT, "hosting", "CMakeLists.txt")).read()
    return re.findall(r"^add_subdirectory\((\w+)\)", text, re.M)


def files_of(folder):
    for dirpath, _, names in os.walk(folder):
        for name in names:
            yield os.path.join(dirpath, name)


def check_rooms(base, include_prefix, target_prefix, allowed):
    for room, may in allowed.items():
        folder = os.path.join(ROOT, base, room)
        for path in files_of(folder):
            text = open(path, errors="replace").read()
            used = set(re.findall(r'#include "' + include_prefix + r'(\w+)/', text))
            used |= set(re.findall(target_prefix + r"(\w+)", text)) if path.endswith("CMakeLists.txt") else set()
            for other in used - may - {room}:
                if other in allowed:
                    breaches.append(f"{os.path.relpath(path, ROOT)}: room {room} uses room {other}")


order = hosting_order()
if len(order) < 2:
    breaches.append("hosting/CMakeLists.txt adds no rooms")
check_rooms("hosting", "zent/hosting/", r"zent_hosting_",
            {room: set(order[:i]) for i, room in enumerate(order)})
check_rooms(os.path.join("driver", "linux"), "zent/linux/", r"zent_linux_",
            {"common": set(), "tty": {"common"}, "lirc": {"common"}})

for top in PRODUCT:
    for dirpath, dirs, names in os.walk(os.path.join(ROOT, top)):
        dirs[:] = [d for d in dirs if d != "corpus"]  # fuzz seeds are data
        if len(names) > MOST_FILES:
            breaches.append(f"{os.path.relpath(dirpath, ROOT)} holds {len(names)} files")

for line in breaches:
    print(line)
print(f"{len(order)} hosting rooms checked; {len(breaches)} breaches")
sys.exit(1 if breaches else 0)
