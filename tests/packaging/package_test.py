#!/usr/bin/python3
"""The Debian package zent_VERSION_ARCH.deb as scripts/package.sh builds it.

  package_test.py --package FILE --readme README.md SUITE

SUITE is one of the test classes below. Exits 77 (skipped) when the package is not built or
every test of the suite was skipped (a tool the machine lacks), saying why.
"""
import argparse
import fnmatch
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

SKIPPED = 77
ARGS = None

# A time stamp of the host's own log lines: "25-Dec-2026 08:30:00".
OWN_TIME_STAMP = re.compile(r"\d\d-[A-Z][a-z]{2}-\d{4} \d\d:\d\d:\d\d")
PRIORITY = re.compile(r"^<[0-7]>")


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def environment_without_library_path(**extra):
    environment = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    environment.update(extra)
    return environment


def extract(package, root):
    result = run(["dpkg-deb", "-x", package, root])
    if result.returncode != 0:
        raise RuntimeError("dpkg-deb -x failed: " + result.stderr)


def package_files(package):
    """The package's regular files and links, as absolute paths."""
    listing = run(["dpkg-deb", "-c", package], check=True).stdout
    files = []
    for line in listing.splitlines():
        if line.startswith("d"):
            continue
        path = line.split(None, 5)[5].split(" -> ")[0]
        files.append(path[1:] if path.startswith(".") else path)
    return files


def readme_promises(readme):
    """The README's list of installed files: (pattern, optional) for each line of the indented
    block after "The package installs:". A line marked "(when built)" may be absent."""
    lines = open(readme, encoding="utf-8").read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip() == "The package installs:")
    promises = []
    for line in lines[start + 1:]:
        if not line.strip():
            if promises:
                break
            continue
        if not line.startswith("    "):
            break
        pattern = line.split()[0]
        promises.append((pattern, "(when built)" in line))
    return promises


class HostProcess:
    """zent-host started in the foreground from the extracted tree, its output in files."""

    def __init__(self, root, data, arguments=None, journal=None, prefix=None):
        self.folder = tempfile.mkdtemp(prefix="zent-host-out-")
        self.out_path = os.path.join(self.folder, "out")
        self.err_path = os.path.join(self.folder, "err")
        self.out = open(self.out_path, "w")
        self.err = open(self.err_path, "w")
        environment = environment_without_library_path()
        if journal is not None:
            stream = self.out if journal == "out" else self.err
            status = os.fstat(stream.fileno())
            environment["JOURNAL_STREAM"] = "%d:%d" % (status.st_dev, status.st_ino)
        self.prefixed = bool(prefix)
        command = (prefix or []) + [os.path.join(root, "usr/bin/zent-host"), "--headless",
                                    "--plugins", data]
        command += arguments or ["--listen", "127.0.0.1:0", "--driver", "sim"]
        self.process = subprocess.Popen(command, stdout=self.out, stderr=self.err,
                                        env=environment, cwd=self.folder)

    def output(self):
        self.out.flush()
        with open(self.out_path) as out:
            return out.read()

    def errors(self):
        self.err.flush()
        with open(self.err_path) as err:
            return err.read()

    def wait_for_address(self, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = re.search(r"serving on (http://127\.0\.0\.1:\d+)", self.output())
            if found and "pages:" in self.output():
                return found.group(1)
            if self.process.poll() is not None:
                return None
            time.sleep(0.1)
        return None

    def stop(self, seconds=20):
        """SIGTERM to the host (under a prefix such as strace, to the host it started)."""
        if self.process.poll() is None:
            pids = [self.process.pid]
            if self.prefixed:
                pids = [int(p) for p in run(["pgrep", "-P", str(self.process.pid)]).stdout.split()]
            for pid in pids:
                os.kill(pid, signal.SIGTERM)
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None

    def close(self):
        self.stop()
        self.out.close()
        self.err.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def syscall_groups():
    """systemd's named groups of system calls: {"@group": {"call", "@nested", ...}}."""
    groups, current = {}, None
    for line in run(["systemd-analyze", "syscall-filter"], check=True).stdout.splitlines():
        if line.startswith("@"):
            current = groups.setdefault(line.strip(), set())
        elif current is not None and line.strip() and not line.strip().startswith("#"):
            current.add(line.strip())
    return groups


def expand(name, groups):
    calls = set()
    for member in groups.get(name, {name}):
        calls |= expand(member, groups) if member.startswith("@") else {member}
    return calls


def unit_syscall_filter(unit_text, groups):
    """The calls a unit's SystemCallFilter= lines allow: the first list allows, a list after
    "~" takes its calls away."""
    allowed = set()
    for line in unit_text.splitlines():
        if not line.startswith("SystemCallFilter="):
            continue
        value = line.split("=", 1)[1]
        deny = value.startswith("~")
        calls = set()
        for name in value.lstrip("~").split():
            calls |= expand(name, groups)
        allowed = allowed - calls if deny else allowed | calls
    return allowed


def fetch(url):
    with urllib.request.urlopen(url, timeout=10) as answer:
        return answer.status, answer.read().decode("utf-8", "replace")


class PackageCase(unittest.TestCase):
    """A test with the package extracted into a throwaway root."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zent-package-")
        cls.root = os.path.join(cls.scratch, "root")
        extract(ARGS.package, cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)


class Lintian(unittest.TestCase):
    def test_reports_no_errors(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed")
        result = run(["lintian", "--display-info", "--pedantic", ARGS.package])
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        print("lintian: %d tags" % len(tags))
        for tag in tags:
            print("  " + tag)
        self.assertEqual([tag for tag in tags if tag.startswith("E: ")], [])
        self.assertNotIn("error", result.stderr.lower(), result.stderr)


class FileList(unittest.TestCase):
    def test_holds_what_the_readme_promises_and_nothing_else(self):
        files = package_files(ARGS.package)
        promises = readme_promises(ARGS.readme)
        self.assertGreater(len(promises), 5, "the README's list was not found")
        for pattern, optional in promises:
            if not optional:
                self.assertTrue(fnmatch.filter(files, pattern),
                                "the README promises %s; the package has no such file" % pattern)
        unlisted = [f for f in files if not any(fnmatch.fnmatch(f, p) for p, _ in promises)]
        self.assertEqual(unlisted, [], "files the README does not list")

    def test_every_program_has_its_manual_page(self):
        files = set(package_files(ARGS.package))
        programs = [f for f in files if f.startswith("/usr/bin/")]
        self.assertIn("/usr/bin/zent-host", programs)
        for program in programs:
            page = "/usr/share/man/man1/%s.1.gz" % os.path.basename(program)
            self.assertIn(page, files, "no manual page for " + program)


class InstalledHost(PackageCase):
    def elf_files(self):
        folders = [os.path.join(self.root, "usr/bin"), os.path.join(self.root, "usr/lib/zent")]
        return [os.path.join(d, name) for d in folders for name in sorted(os.listdir(d))]

    def test_finds_its_libraries_in_the_private_folder_without_a_library_path(self):
        for file in self.elf_files():
            dynamic = run(["readelf", "-d", file], check=True).stdout
            paths = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]",
                               dynamic)
            uses_private = re.search(r"NEEDED.*\[libzent_\w+\.so\]", dynamic) is not None
            if "/usr/bin/" in file:
                expected = ["$ORIGIN/../lib/zent"]
            else:
                expected = ["$ORIGIN"] if uses_private else []
            self.assertEqual(paths, expected, file)
        linked = run([os.path.join(self.root, "usr/bin/zent-host"), "--help"],
                     env=environment_without_library_path())
        self.assertEqual(linked.returncode, 0, linked.stderr)
        listing = run(["ldd", os.path.join(self.root, "usr/bin/zent-host")],
                      env=environment_without_library_path()).stdout
        resolved = {name: os.path.normpath(path) for name, path in
                    re.findall(r"^\s*(\S+) => (\S+) \(", listing, flags=re.M)}
        for library in ("libzent_host.so", "libzent_ui.so", "libzent_driver.so"):
            self.assertEqual(resolved.get(library),
                             os.path.join(self.root, "usr/lib/zent", library), listing)

    def test_init_start_serve_and_stop_from_the_installed_paths(self):
        data = os.path.join(self.scratch, "var/lib/zent")
        init = run([os.path.join(self.root, "usr/bin/zent-host"), "--init", data],
                   env=environment_without_library_path())
        self.assertEqual(init.returncode, 0, init.stderr)
        created = sorted(os.listdir(data))
        for name in ("tovrel.cfg", "inputZent.mdb", "outputZent.mdb", "help.html",
                     "inzent.ico", "outzent.ico"):
            self.assertIn(name, created)
        self.assertEqual([n for n in created if n.endswith(".so")], [],
                         "an installed host copies no library into its data folder")
        with open(os.path.join(data, "tovrel.cfg"), "ab") as config:
            config.write(b"; a person's line\r\n")
        changed = open(os.path.join(data, "tovrel.cfg"), "rb").read()
        again = run([os.path.join(self.root, "usr/bin/zent-host"), "--init", data],
                    env=environment_without_library_path())
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(open(os.path.join(data, "tovrel.cfg"), "rb").read(), changed)

        host = HostProcess(self.root, data)
        try:
            address = host.wait_for_address()
            self.assertIsNotNone(address, host.output() + host.errors())
            for page, mark in (("/", "Zent host"), ("/input", "<table"), ("/output", "<form")):
                status, body = fetch(address + page)
                self.assertEqual(status, 200, page)
                self.assertIn(mark, body, page)
            with open("/proc/%d/maps" % host.process.pid) as maps:
                loaded = {line.split()[-1] for line in maps if "zent" in line.lower()}
            for library in ("libInputZent.so", "libOutputZent.so", "libzent_host.so",
                            "libzent_ui.so", "libzent_driver.so"):
                self.assertIn(os.path.join(self.root, "usr/lib/zent", library), loaded)
            self.assertFalse([f for f in loaded if f.endswith(".so") and
                              not f.startswith(self.root) and "zent" in os.path.basename(f)],
                             loaded)
            self.assertEqual(host.stop(), 0, host.errors())
            self.assertIn("plug-ins ended", host.output())
        finally:
            host.close()

    def test_writes_journal_lines_with_priorities_and_no_time_stamps(self):
        data = os.path.join(self.scratch, "journal")
        run([os.path.join(self.root, "usr/bin/zent-host"), "--init", data],
            env=environment_without_library_path(), check=True)
        host = HostProcess(self.root, data, journal="out")
        try:
            self.assertIsNotNone(host.wait_for_address(), host.output() + host.errors())
            self.assertEqual(host.stop(), 0, host.errors())
            lines = [line for line in host.output().splitlines() if line]
            self.assertIn("<6>#1 serving on", lines[0])
            for line in lines:
                self.assertRegex(line, PRIORITY)
                self.assertNotRegex(line, OWN_TIME_STAMP)
        finally:
            host.close()
        # An error stops the host: written as an error where stderr is the journal.
        failing = HostProcess(self.root, data, journal="err",
                              arguments=["--listen", "127.0.0.1:0", "--driver",
                                         "lirc:" + os.path.join(self.scratch, "no-lirc")])
        try:
            self.assertEqual(failing.process.wait(timeout=20), 2)
            self.assertRegex(failing.errors(), r"^<3>zent-host: .*cannot open .*no-lirc")
        finally:
            failing.close()

    def test_needs_only_the_system_calls_the_service_allows(self):
        # systemd is not running here: the host is traced as the service would run it (a user
        # of its own, --init and then a start, pages served, SIGTERM) and every system call it
        # made must pass the unit's filter.
        for tool in ("strace", "systemd-analyze", "setpriv"):
            if shutil.which(tool) is None:
                self.skipTest(tool + " is not installed")
        if os.geteuid() != 0:
            self.skipTest("running as another user needs root")
        os.chmod(self.scratch, 0o755)
        data = os.path.join(self.scratch, "traced")
        os.mkdir(data)
        os.chown(data, 65534, 65534)
        traces = os.path.join(self.scratch, "traces")
        os.mkdir(traces)
        os.chown(traces, 65534, 65534)
        trace = os.path.join(traces, "run")
        as_service = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "strace",
                      "-f", "-qq", "-o", trace]
        program = os.path.join(self.root, "usr/bin/zent-host")
        init = run(as_service[:-1] + [trace + ".init", program, "--init", data],
                   env=environment_without_library_path())
        self.assertEqual(init.returncode, 0, init.stderr)
        host = HostProcess(self.root, data, prefix=as_service)
        try:
            address = host.wait_for_address()
            self.assertIsNotNone(address, host.output() + host.errors())
            for page in ("/", "/input", "/output", "/log"):
                self.assertEqual(fetch(address + page)[0], 200, page)
            self.assertEqual(host.stop(), 0, host.errors())
        finally:
            host.close()
        made = set()
        for name in (trace, trace + ".init"):
            for line in open(name):
                call = re.match(r"^\d+\s+([a-z0-9_]+)\(", line)
                if call:
                    made.add(call.group(1))
        # The trace saw the host serve (the web server accepts with accept or accept4).
        self.assertTrue({"accept", "accept4"} & made, sorted(made))
        unit = open(os.path.join(self.root, "lib/systemd/system/zent-host.service")).read()
        allowed = unit_syscall_filter(unit, syscall_groups())
        self.assertEqual(sorted(made - allowed), [])


class Units(PackageCase):
    UNITS = (("lib/systemd/system/zent-host.service", []),
             ("usr/lib/systemd/user/zent-host.service", ["--user"]))

    def test_both_units_pass_systemd_analyze_verify(self):
        if shutil.which("systemd-analyze") is None:
            self.skipTest("systemd-analyze is not installed")
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(runtime, mode=0o700)
        for unit, scope in self.UNITS:
            # The programs the unit names, found in the throwaway root.
            text = open(os.path.join(self.root, unit)).read()
            folder = os.path.join(self.scratch, "units", scope[0][2:] if scope else "system")
            os.makedirs(folder)
            copy = os.path.join(folder, "zent-host.service")
            with open(copy, "w") as out:
                out.write(text.replace("/usr/bin/", os.path.join(self.root, "usr/bin/")))
            result = run(["systemd-analyze"] + scope + ["verify", copy],
                         env=dict(os.environ, MANPATH=os.path.join(self.root, "usr/share/man"),
                                  XDG_RUNTIME_DIR=runtime))
            self.assertEqual(result.returncode, 0, unit + ": " + result.stderr)
            self.assertEqual(result.stdout + result.stderr, "", unit)

    def test_the_service_listens_on_loopback_as_its_own_user(self):
        unit = open(os.path.join(self.root, self.UNITS[0][0])).read()
        settings = {}
        for line in unit.splitlines():
            if "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                settings.setdefault(key, []).append(value)
        self.assertEqual(settings["User"], ["zent"])
        self.assertEqual(set(settings["SupplementaryGroups"][0].split()), {"dialout", "video"})
        self.assertEqual(settings["StateDirectory"], ["zent"])
        options = run(["sh", "-c", '. "$1"; printf %s "$ZENT_OPTIONS"', "sh",
                       os.path.join(self.root, "etc/default/zent")], check=True).stdout.split()
        self.assertRegex(options[options.index("--listen") + 1], r"^127\.0\.0\.1:\d+$")


class MaintainerScripts(unittest.TestCase):
    """dpkg into a throwaway root, the scripts run without chroot (DPKG_ROOT)."""

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("dpkg --root needs root")
        if shutil.which("systemd-sysusers") is None:
            self.skipTest("systemd-sysusers is not installed")
        self.scratch = tempfile.mkdtemp(prefix="zent-dpkg-")
        self.root = os.path.join(self.scratch, "root")
        for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates", "var/log"):
            os.makedirs(os.path.join(self.root, folder))
        open(os.path.join(self.root, "var/lib/dpkg/status"), "w").close()

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def dpkg(self, *arguments):
        # The throwaway root has none of the libraries the package depends on.
        result = run(["dpkg", "--root=" + self.root, "--force-script-chrootless",
                      "--force-depends", "--log=/dev/null"] + list(arguments))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def path(self, name):
        return os.path.join(self.root, name)

    def newer_package(self):
        """The same package as version VERSION+1, with a changed default configuration."""
        tree = os.path.join(self.scratch, "newer")
        run(["dpkg-deb", "-R", ARGS.package, tree], check=True)
        control = open(os.path.join(tree, "DEBIAN/control")).read()
        control = re.sub(r"^Version: (.*)$", r"Version: \1+1", control, flags=re.M)
        open(os.path.join(tree, "DEBIAN/control"), "w").write(control)
        with open(os.path.join(tree, "usr/share/zent/tovrel.cfg"), "ab") as config:
            config.write(b"; a newer default\r\n")
        sums = run(["sh", "-c", 'cd "$1" && find usr lib -type f | LC_ALL=C sort | xargs md5sum',
                    "sh", tree], check=True).stdout
        open(os.path.join(tree, "DEBIAN/md5sums"), "w").write(sums)
        newer = os.path.join(self.scratch, "newer.deb")
        run(["dpkg-deb", "--root-owner-group", "-b", tree, newer], check=True)
        return newer

    def test_upgrade_keeps_the_state_remove_keeps_the_data_purge_deletes_it(self):
        self.dpkg("-i", ARGS.package)
        passwd = open(self.path("etc/passwd")).read()
        self.assertRegex(passwd, r"(?m)^zent:x:\d+:\d+:[^:]*:/var/lib/zent:/usr/sbin/nologin$")
        groups = open(self.path("etc/group")).read()
        for group in ("dialout", "video"):
            self.assertRegex(groups, r"(?m)^%s:x:\d+:(.*,)?zent(,|$)" % group)
        state = os.stat(self.path("var/lib/zent"))
        self.assertEqual(state.st_mode & 0o777, 0o750)
        self.assertTrue(os.path.islink(
            self.path("etc/systemd/system/multi-user.target.wants/zent-host.service")))

        # The service's first start fills /var/lib/zent; then a person changes files.
        run([self.path("usr/bin/zent-host"), "--init", self.path("var/lib/zent")],
            env=environment_without_library_path(), check=True)
        mine = {"var/lib/zent/tovrel.cfg": b"; my protocols\r\n",
                "etc/default/zent": b"# my options\n"}
        for name, line in mine.items():
            with open(self.path(name), "ab") as changed:
                changed.write(line)
        kept = {name: open(self.path(name), "rb").read() for name in mine}

        self.dpkg("-i", self.newer_package())
        for name in mine:
            self.assertEqual(open(self.path(name), "rb").read(), kept[name], name)
        self.assertTrue(open(self.path("usr/share/zent/tovrel.cfg"), "rb").read()
                        .endswith(b"; a newer default\r\n"))

        self.dpkg("-r", "zent")
        self.assertFalse(os.path.exists(self.path("usr/bin/zent-host")))
        self.assertFalse(os.path.exists(self.path("usr/lib/zent/libInputZent.so")))
        for name in mine:
            self.assertEqual(open(self.path(name), "rb").read(), kept[name], name)
        self.assertEqual(os.readlink(self.path("etc/systemd/system/zent-host.service")),
                         "/dev/null", "a removed service stays masked until purged")

        self.dpkg("-P", "zent")
        for gone in ("var/lib/zent", "etc/default/zent", "etc/systemd/system/zent-host.service",
                     "etc/systemd/system/multi-user.target.wants/zent-host.service"):
            self.assertFalse(os.path.lexists(self.path(gone)), gone)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("suite")
    ARGS = parser.parse_args()
    if not os.path.isfile(ARGS.package):
        print("SKIPPED: no package %s; bash scripts/package.sh builds it" % ARGS.package)
        return SKIPPED
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(globals()[ARGS.suite])
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    if result.testsRun and len(result.skipped) == result.testsRun:
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
