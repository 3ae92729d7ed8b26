"""The Debian packages as a user's machine gets them: made by CPack from the
build folder, unpacked with dpkg-deb, every file where the desktop looks for
it, passed by the validators packagers use, and the program started from the
unpacked tree, with and without a display, and on a colour-mapped X screen
with and without the package of its plugin for one.

usage: package_test.py BUILD_DIR APP_ID VERSION [unittest arguments]"""

import glob
import gzip
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11session import Session, wait_until  # noqa: E402

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD_DIR = APP_ID = VERSION = None

# Lintian warnings that stay, each with the reason it cannot be fixed here.
# None is left today; a new one fails the test until it is fixed or explained.
EXPLAINED_WARNINGS = {}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


PLUGIN_PACKAGE = "mean-xcb-colormap"


class Package:
    """Made once for all the checks below, in a folder of its own: the program's
    package unpacked alone ("program_root") and with the plugin's ("root")."""
    folder = deb = plugin_deb = root = program_root = None

    @classmethod
    def make(cls):
        if cls.deb is not None:
            return
        cls.folder = tempfile.mkdtemp(prefix="mean-package-")
        made = run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                    "-B", os.path.join(cls.folder, "out")], cwd=BUILD_DIR)
        if made.returncode != 0:
            raise AssertionError(f"cpack failed:\n{made.stdout}\n{made.stderr}")
        debs = sorted(os.path.basename(d) for d in glob.glob(os.path.join(cls.folder, "out", "*.deb")))
        expected = [f"mean_{VERSION}_amd64.deb", f"{PLUGIN_PACKAGE}_{VERSION}_amd64.deb"]
        if debs != sorted(expected):
            raise AssertionError(f"cpack made {debs}, expected {expected}:\n{made.stdout}")
        cls.deb, cls.plugin_deb = (os.path.join(cls.folder, "out", d) for d in expected)
        cls.root = os.path.join(cls.folder, "root")
        cls.program_root = os.path.join(cls.folder, "program-root")
        for deb, root in ((cls.deb, cls.root), (cls.plugin_deb, cls.root),
                          (cls.deb, cls.program_root)):
            unpacked = run(["dpkg-deb", "-x", deb, root])
            if unpacked.returncode != 0:
                raise AssertionError(f"dpkg-deb -x failed: {unpacked.stderr}")

    @classmethod
    def remove(cls):
        if cls.folder is not None:
            shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def path(cls, relative):
        return os.path.join(cls.root, relative)

    @classmethod
    def field(cls, name, deb=None):
        return run(["dpkg-deb", "-f", deb or cls.deb, name]).stdout.strip()


def setUpModule():
    try:
        Package.make()
    except BaseException:
        Package.remove()
        raise


def tearDownModule():
    Package.remove()


def expected_files():
    """Every file of the package, with its mode."""
    return {
        "usr/bin/mean": 0o755,
        f"usr/share/applications/{APP_ID}.desktop": 0o644,
        f"usr/share/metainfo/{APP_ID}.metainfo.xml": 0o644,
        f"usr/share/icons/hicolor/32x32/apps/{APP_ID}.png": 0o644,
        f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg": 0o644,
        "usr/share/man/man1/mean.1.gz": 0o644,
        "usr/share/doc/mean/copyright": 0o644,
        "usr/share/doc/mean/changelog.gz": 0o644,
        f"usr/lib/mean/platforms/lib{PLUGIN_PACKAGE}.so": 0o644,
        f"usr/share/doc/{PLUGIN_PACKAGE}/copyright": 0o644,
        f"usr/share/doc/{PLUGIN_PACKAGE}/changelog.gz": 0o644,
    }


def package_names(field):
    return [d.strip().split(" ")[0] for d in field.split(",") if d.strip()]


def desktop_entry():
    entry = {}
    with open(Package.path(f"usr/share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


def rgba(image_file, size):
    """The pixels of a picture as (r, g, b, a) tuples, row by row."""
    raw = subprocess.run(["convert", image_file, "-depth", "8", "rgba:-"],
                         capture_output=True, check=True).stdout
    if len(raw) != size * size * 4:
        raise AssertionError(f"{image_file} is not {size} x {size}")
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


class Files(unittest.TestCase):
    def test_every_file_where_the_desktop_looks_and_nothing_else(self):
        found = {}
        for folder, _, names in os.walk(Package.root):
            for name in names:
                full = os.path.join(folder, name)
                found[os.path.relpath(full, Package.root)] = os.stat(full).st_mode & 0o777
        self.assertEqual(found, expected_files())

    def test_control_fields(self):
        self.assertEqual(Package.field("Package"), "mean")
        self.assertEqual(Package.field("Version"), VERSION)
        depends = package_names(Package.field("Depends"))
        # The window font is substituted by name; the libraries come from dpkg-shlibdeps.
        for package in ("fonts-dejavu-core", "libc6", "libjpeg62-turbo", "libqt6core6",
                        "libqt6gui6", "libqt6widgets6", "libstdc++6"):
            self.assertIn(package, depends)
        # The program holds no Qt release in place: only its plugin does.
        self.assertNotIn("qt6-base-abi", depends)
        recommends = package_names(Package.field("Recommends"))
        self.assertEqual(sorted(recommends), ["qt6-translations-l10n", "qt6-wayland"])
        self.assertEqual(package_names(Package.field("Suggests")), [PLUGIN_PACKAGE])

    def test_plugin_control_fields(self):
        self.assertEqual(Package.field("Package", Package.plugin_deb), PLUGIN_PACKAGE)
        depends = Package.field("Depends", Package.plugin_deb)
        self.assertIn(f"mean (= {VERSION})", depends)
        self.assertRegex(depends, r"qt6-base-abi \(= [0-9.]+\)",
                         "the exact Qt release, whose private classes it builds on")

    def test_one_version_everywhere(self):
        with gzip.open(Package.path("usr/share/doc/mean/changelog.gz"), "rt") as f:
            self.assertRegex(f.readline(), rf"^mean \({re.escape(VERSION)}\) ")
        metainfo = ElementTree.parse(Package.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(metainfo.find("releases/release").get("version"), VERSION)
        with gzip.open(Package.path("usr/share/man/man1/mean.1.gz"), "rt") as f:
            self.assertIn(f'"mean {VERSION}"', f.readline())

    def test_one_application_id_everywhere(self):
        entry = desktop_entry()
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["StartupWMClass"], APP_ID)
        self.assertEqual(entry["Exec"], "mean")
        metainfo = ElementTree.parse(Package.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(metainfo.findtext("id"), APP_ID)
        self.assertEqual(metainfo.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(metainfo.findtext("provides/binary"), "mean")

    def test_every_text_a_software_centre_shows_is_also_ukrainian(self):
        # Name, summary and each paragraph of the description and of the release
        # notes, in English and in Ukrainian.
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        metainfo = ElementTree.parse(Package.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        release = metainfo.find("releases/release")
        for where, parent, tag in (("name", metainfo.getroot(), "name"),
                                   ("summary", metainfo.getroot(), "summary"),
                                   ("description", metainfo.find("description"), "p"),
                                   ("release notes", release.find("description"), "p")):
            with self.subTest(where):
                self.assertIsNotNone(parent, f"no {where}")
                texts = parent.findall(tag)
                languages = [text.get(lang) for text in texts]
                self.assertGreater(languages.count(None), 0, f"no {where}")
                self.assertEqual(languages.count("uk"), languages.count(None), languages)
                self.assertTrue(all(" ".join(text.text.split()) for text in texts), where)

    def test_bitmap_icon_is_the_program_icon(self):
        with open(Package.path(f"usr/share/icons/hicolor/32x32/apps/{APP_ID}.png"), "rb") as f:
            installed = f.read()
        with open(os.path.join(SOURCE_DIR, "assets", "mean.png"), "rb") as f:
            self.assertEqual(installed, f.read())

    def test_scalable_icon_draws_the_same_picture(self):
        # Drawn as the desktop draws it, every pixel outside the rounded corners
        # is the bitmap's pixel; the corners are smoothed.
        bitmap = rgba(os.path.join(SOURCE_DIR, "assets", "mean.png"), 32)
        svg = Package.path(f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg")
        for size in (32, 64, 256):
            with self.subTest(size=size):
                drawn_file = os.path.join(Package.folder, f"icon{size}.png")
                subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", drawn_file,
                                svg], check=True)
                drawn = rgba(drawn_file, size)
                scale = size // 32
                differing = []
                for y in range(32):
                    for x in range(32):
                        if min(x, 31 - x) < 5 and min(y, 31 - y) < 5:
                            continue
                        want = bitmap[y * 32 + x]
                        got = drawn[(y * scale + scale // 2) * size + x * scale + scale // 2]
                        if want != got and not (want[3] == 0 and got[3] == 0):
                            differing.append((x, y, want, got))
                self.assertEqual(differing, [])


def files_below(root):
    found = set()
    for folder, _, names in os.walk(root):
        found.update(os.path.relpath(os.path.join(folder, name), root) for name in names)
    return found


def last_commit_time():
    """The time the package's files carry: the caller's SOURCE_DATE_EPOCH, else
    the last commit's; None outside a git checkout."""
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        result = run(["git", "-C", SOURCE_DIR, "log", "-1", "--format=%ct"])
    except FileNotFoundError:
        return None
    return int(result.stdout) if result.returncode == 0 else None


class Reproducible(unittest.TestCase):
    def test_same_build_gives_the_same_package(self):
        # Far enough apart that the clock's second has moved on.
        time.sleep(1.5)
        again = os.path.join(Package.folder, "again")
        made = run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                    "-B", again], cwd=BUILD_DIR)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        with open(Package.deb, "rb") as first, \
                open(os.path.join(again, os.path.basename(Package.deb)), "rb") as second:
            self.assertTrue(first.read() == second.read(), "the two packages differ")

    def test_files_carry_the_last_commits_time(self):
        expected = last_commit_time()
        if expected is None:
            self.skipTest("not a git checkout")
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", Package.deb], capture_output=True,
                              check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(data)) as archive:
            times = {member.name: member.mtime for member in archive.getmembers()}
        self.assertEqual({name for name, mtime in times.items() if mtime != expected}, set(),
                         f"times other than {expected}: {times}")


class InstallRoutes(unittest.TestCase):
    def test_prefix_and_destdir(self):
        # The package's files, relative to the prefix they are installed under.
        wanted = {path[len("usr/"):] for path in expected_files()}
        folder = os.path.join(Package.folder, "routes")
        routes = {
            "prefix": ({}, ["--prefix", os.path.join(folder, "prefix")],
                       os.path.join(folder, "prefix")),
            "DESTDIR": ({"DESTDIR": os.path.join(folder, "staging")}, ["--prefix", "/opt/mean"],
                        os.path.join(folder, "staging", "opt", "mean")),
        }
        # An install writes its list of files into the build folder; the list of
        # the user's own install there must survive the test.
        manifest = os.path.join(BUILD_DIR, "install_manifest.txt")
        kept = None
        if os.path.exists(manifest):
            with open(manifest, "rb") as f:
                kept = f.read()
        try:
            for name, (environment, options, root) in routes.items():
                with self.subTest(name):
                    result = run(["cmake", "--install", BUILD_DIR, *options],
                                 env={**os.environ, **environment})
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertEqual(files_below(root), wanted)
        finally:
            if kept is None:
                if os.path.exists(manifest):
                    os.remove(manifest)
            else:
                with open(manifest, "wb") as f:
                    f.write(kept)


class Validators(unittest.TestCase):
    def test_desktop_entry(self):
        result = run(["desktop-file-validate",
                      Package.path(f"usr/share/applications/{APP_ID}.desktop")])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.strip(), "", "no error, warning or hint")

    def test_metainfo(self):
        # The one pedantic note left: the id's last part has a capital letter,
        # as desktop application ids conventionally do.
        result = run(["appstreamcli", "validate", "--no-net", "--no-color",
                      Package.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml")])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^\s*[EW]:", result.stdout)

    def test_metainfo_with_the_tree_it_ships_in(self):
        result = run(["appstreamcli", "validate-tree", "--no-net", "--no-color", Package.root])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^\s*[EW]:", result.stdout)

    def test_lintian(self):
        result = run(["lintian", "--info", "--pedantic", "--display-experimental",
                      "--no-tag-display-limit", "--fail-on", "none", Package.deb,
                      Package.plugin_deb])
        tags = re.findall(r"(?m)^([EWIPX]): [^:\s]+(?: [^:\s]+)?: (\S+)(.*)$", result.stdout)
        errors = [f"{tag}{rest}" for kind, tag, rest in tags if kind == "E"]
        warnings = [f"{tag}{rest}" for kind, tag, rest in tags
                    if kind == "W" and tag not in EXPLAINED_WARNINGS]
        self.assertEqual(errors, [], result.stdout)
        self.assertEqual(warnings, [], result.stdout)
        self.assertNotIn("internal error", result.stderr.lower(), result.stderr)
        notes = [f"{kind}: {tag}{rest}" for kind, tag, rest in tags if kind not in "EW"]
        if notes:
            print("lintian notes:\n  " + "\n  ".join(notes), file=sys.stderr)

    def test_executable_hardened(self):
        program = Package.path("usr/bin/mean")
        dynamic = run(["readelf", "-dW", program]).stdout
        self.assertRegex(dynamic, r"BIND_NOW|FLAGS_1\)\s+Flags:.*NOW", "bound at start")
        self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags:.*PIE", "position independent")
        self.assertIn("GNU_RELRO", run(["readelf", "-lW", program]).stdout)
        symbols = run(["readelf", "--dyn-syms", "-W", program]).stdout
        self.assertIn("__stack_chk_fail", symbols, "stack protector")
        self.assertRegex(symbols, r"\b__\w+_chk\b", "fortified calls")


class UnpackedProgram(unittest.TestCase):
    def test_window_class_names_the_desktop_entry(self):
        with Session() as session:
            program = session.run(Package.path("usr/bin/mean"))
            window = program.wait_window("Form1")
            wm_class = [v.strip('"') for v in session.window_property(window, "WM_CLASS")]
            self.assertEqual(len(wm_class), 2, wm_class)
            # The shell matches the class to the desktop file's name.
            self.assertEqual(wm_class[1] + ".desktop",
                             os.path.basename(glob.glob(Package.path(
                                 "usr/share/applications/*.desktop"))[0]))
            self.assertEqual(session.text_property(window, "_NET_WM_ICON_NAME"), "mean")
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_colour_mapped_screen_with_the_plugin_package(self):
        with Session("1280x1024", depth=8) as session:
            program = session.run(Package.path("usr/bin/mean"))
            window = program.wait_window("Form1")
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_colour_mapped_screen_without_a_plugin_it_can_load(self):
        # Another Qt's plugin stands for one built against a release since replaced.
        other_qt = os.path.join(Package.folder, "other-qt")
        shutil.copytree(Package.root, other_qt, symlinks=True)
        source = os.path.join(Package.folder, "other_qt.c")
        with open(source, "w") as f:
            f.write('const char* MeanXcbColormapBuiltForQt(void) { return "6.0.0"; }\n')
        plugin = os.path.join(other_qt, f"usr/lib/mean/platforms/lib{PLUGIN_PACKAGE}.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-o", plugin, source], check=True)
        cases = {
            "the plugin's package not installed": (
                Package.program_root,
                rf"^mean: this X screen is colour-mapped, and the program's plugin for it "
                rf"cannot be loaded \(.*lib{PLUGIN_PACKAGE}\.so.*\)$"),
            "a plugin for another Qt": (
                other_qt,
                rf"^mean: this X screen is colour-mapped, and the program's plugin for it "
                rf"\(lib{PLUGIN_PACKAGE}\.so\) was built for Qt 6\.0\.0, not for this Qt "
                rf"6\.\d+\.\d+$"),
        }
        for name, (root, message) in cases.items():
            with self.subTest(name), Session("1280x1024", depth=8) as session:
                program = session.run(os.path.join(root, "usr/bin/mean"))
                program.expect_exit(1)
                lines = program.output().splitlines()
                self.assertEqual(len(lines), 1, program.output())
                self.assertRegex(lines[0], message)

    def test_messages_while_opening_a_display_still_reach_the_user(self):
        # Held back only until the display is open: Qt's report of the plugins
        # it loads comes out once the window can be shown.
        with tempfile.TemporaryFile(mode="w+") as log:
            program = subprocess.Popen(
                [Package.path("usr/bin/mean")], stdout=subprocess.DEVNULL, stderr=log,
                env={**os.environ, "QT_QPA_PLATFORM": "offscreen", "QT_DEBUG_PLUGINS": "1"})
            try:
                def reported():
                    log.seek(0)
                    return "offscreen" in log.read()
                wait_until("Qt's report of the platform plugin", reported)
            finally:
                program.kill()
                program.wait()

    def test_no_display_one_line_and_exit_code_one(self):
        runtime = tempfile.mkdtemp(prefix="mean-runtime-")
        try:
            base = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
            cases = {
                "nothing named": {},
                "a Wayland display that is not there": {"WAYLAND_DISPLAY": "mean-none",
                                                        "XDG_RUNTIME_DIR": runtime},
            }
            for name, extra in cases.items():
                with self.subTest(name):
                    result = run([Package.path("usr/bin/mean")], env={**base, **extra},
                                 timeout=30)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    lines = result.stderr.splitlines()
                    self.assertEqual(len(lines), 1, result.stderr)
                    self.assertRegex(lines[0], r"^mean: cannot open a display, so no window "
                                               r"can be shown \(.*DISPLAY.*\)$")
        finally:
            shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    BUILD_DIR, APP_ID, VERSION = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
