#!/usr/bin/env python3
"""Dry-run imports of every lircd.conf file under a folder, one at a time, each into a fresh
copy of a configuration; prints how many files and remotes were accepted and the first
reason each refused file gave.

    scripts/import-survey.py build/release/tools/zent-codes/zent-codes data/tovrel.cfg ../shared/remotes
"""
import collections
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile


def remotes_in(path):
    """The "begin remote" lines of a file, as the tool reads it (comments aside)."""
    text = path.read_bytes().decode("utf-8", "replace")
    return sum(1 for line in text.splitlines() if re.match(r"\s*begin\s+remote\b", line.split("#")[0], re.I))


def reason_kind(line):
    """A refusal without the file's, remote's and button's names, so that alike ones count together."""
    reason = line.split("refused: ", 1)[-1]
    reason = re.sub(r"^[^:]*\.conf: ", "", reason)
    reason = re.sub(r"^line \d+: ", "line N: ", reason)
    reason = re.sub(r'remote "[^"]*"(: )?', "", reason)
    reason = re.sub(r'"[^"]*"', '"…"', reason)
    reason = re.sub(r"exist as \S+", "exist as …", reason)
    reason = re.sub(r"\[[^\]]*\]", "[…]", reason)
    reason = re.sub(r"G[01]+", "G…", reason)
    reason = re.sub(r"\b\d+\b", "N", reason)
    return reason[:110]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    tool, config, folder = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    files = sorted(p for p in folder.rglob("*") if p.is_file() and p.name != "README.md")
    accepted_files = remotes_total = remotes_accepted = 0
    reasons = collections.Counter()
    with tempfile.TemporaryDirectory() as work:
        copy = pathlib.Path(work) / "tovrel.cfg"
        for path in files:
            shutil.copyfile(config, copy)
            run = subprocess.run([tool, "import", str(path), "--config", str(copy), "--dry-run"],
                                 capture_output=True, text=True, errors="replace", timeout=120)
            written = run.stdout.count(" would go into [")
            remotes_total += remotes_in(path)
            remotes_accepted += written
            refusals = [l for l in run.stderr.splitlines() if "refused: " in l]
            if run.returncode == 0:
                accepted_files += 1
            else:
                reasons[reason_kind(refusals[0]) if refusals else "exit %d, no reason" % run.returncode] += 1
            if run.returncode not in (0, 1):
                print("exit %d: %s" % (run.returncode, path), file=sys.stderr)
    print("files accepted: %d of %d" % (accepted_files, len(files)))
    print("remotes accepted: %d of %d" % (remotes_accepted, remotes_total))
    print("first refusal reasons of the refused files:")
    for reason, count in reasons.most_common():
        print("%5d  %s" % (count, reason))


if __name__ == "__main__":
    main()
