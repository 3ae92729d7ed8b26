"""The two downloads of the Windows program as a user meets them, each under
Wine in a fresh prefix of its own: the installer shows the licence and installs
through its pages; run with /S, it puts the runtime folder into Program Files
with a Start-menu shortcut and an entry under Add/Remove Programs, the
installed mean.exe shows Form1 and computes a mean, and the silent uninstall
takes away every file, shortcut and key it made; the zip, unpacked alone, holds
one folder that runs as it is.

usage: windows_package_test.py WINE_RUN OBJDUMP MEAN_EXE ZIP INSTALLER LICENSE APP_ID
                               VERSION PUBLISHER WORK_FOLDER [unittest arguments]"""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mean_exe_test  # noqa: E402
from mean_exe_test import Session, wait_until  # noqa: E402

WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
UNINSTALL_KEYS = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
START_MENU = ("drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
# The program's Qt and runtime; the test executables' extras must stay out.
PROGRAM_FILES = ["mean.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libstdc++-6.dll",
                 "libgcc_s_seh-1.dll", "libwinpthread-1.dll", "platforms/qwindows.dll",
                 "translations/qtbase_uk.qm", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt",
                 "licenses/LGPL-3.txt", "licenses/GPL-3.txt"]

WINE_RUN = OBJDUMP = MEAN_EXE = ZIP = INSTALLER = LICENSE = APP_ID = VERSION = PUBLISHER = None
WORK = None


class Prefix:
    """A Wine prefix made for one test under the work folder, as a new Windows
    user account on a new machine has it."""

    def __init__(self, name):
        self.path = os.path.join(WORK, name + "-prefix")
        self.remove()
        self.wine("cmd", "/c", "exit")
        self.wait()

    def env(self):
        return dict(os.environ, MEAN_WINEPREFIX=self.path)

    def wine(self, *command, check=True):
        result = subprocess.run([WINE_RUN, *command], env=self.env(), capture_output=True,
                                text=True, timeout=240)
        if check and result.returncode != 0:
            raise AssertionError(f"{command} ended with {result.returncode}:\n"
                                 f"{result.stdout}{result.stderr}")
        return result

    def wait(self):
        """Until every Windows process of the prefix has ended (an uninstaller
        goes on in a copy of itself) and the registry is saved."""
        subprocess.run([WINESERVER, "-w"], env=dict(os.environ, WINEPREFIX=self.path),
                       check=True, timeout=240)

    def unix_path(self, *parts):
        return os.path.join(self.path, *parts)

    def files(self):
        """Every file and folder on drive C, but Wine's own registry files."""
        found = set()
        root = self.unix_path("drive_c")
        for folder, folders, files in os.walk(root):
            for name in folders + files:
                found.add(os.path.relpath(os.path.join(folder, name), root))
        return found

    def registry_text(self):
        text = ""
        for name in ("system.reg", "user.reg"):
            with open(self.unix_path(name), encoding="utf-8", errors="replace") as f:
                text += f.read()
        return text

    def query(self, key):
        """The values of a registry key, or None when it does not exist."""
        result = self.wine("reg", "query", key, check=False)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            match = re.match(r"^\s+(\S+)\s+(REG_\w+)\s*(.*)$", line)
            if match:
                name, kind, data = match.groups()
                values[name] = int(data, 16) if kind == "REG_DWORD" else data.strip()
        return values

    def remove(self):
        if os.path.isdir(self.path):
            subprocess.run([WINESERVER, "-k"], env=dict(os.environ, WINEPREFIX=self.path),
                           stderr=subprocess.DEVNULL)
        shutil.rmtree(self.path, ignore_errors=True)
        for leftover in (self.path + ".lock",):
            if os.path.exists(leftover):
                os.remove(leftover)


def run_program_tests(prefix, exe, *names):
    """Runs tests of mean_exe_test.py on this mean.exe in this prefix; returns
    what failed."""
    mean_exe_test.WINE_RUN, mean_exe_test.MEAN_EXE = [WINE_RUN], exe
    saved = os.environ.get("MEAN_WINEPREFIX")
    os.environ["MEAN_WINEPREFIX"] = prefix.path
    try:
        result = unittest.TestResult()
        for name in names:
            mean_exe_test.MeanExeTest(name).run(result)
    finally:
        if saved is None:
            os.environ.pop("MEAN_WINEPREFIX")
        else:
            os.environ["MEAN_WINEPREFIX"] = saved
    return "".join(f"{test}: {text}\n" for test, text in result.errors + result.failures)


def zip_names():
    with zipfile.ZipFile(ZIP) as archive:
        return archive.namelist(), archive.read(f"{package_name()}/THIRD-PARTY-NOTICES.txt")


def package_name():
    return os.path.basename(ZIP)[:-len(".zip")]


def imported_dlls(path):
    output = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True,
                            check=True).stdout
    return re.findall(r"DLL Name: (\S+)", output)


class DownloadsAreCurrent(unittest.TestCase):
    def test_made_from_this_build(self):
        for download in (ZIP, INSTALLER):
            self.assertTrue(os.path.exists(download), f"{download} is missing: "
                            "make windows-package makes it")
            self.assertGreaterEqual(os.path.getmtime(download), os.path.getmtime(MEAN_EXE),
                                    f"{download} is older than mean.exe: make windows-package")


class ZipTest(unittest.TestCase):
    def test_holds_the_runtime_folder_only(self):
        names, notices = zip_names()
        top = package_name() + "/"
        self.assertTrue(all(name.startswith(top) for name in names), names)
        files = {name[len(top):] for name in names if not name.endswith("/")}
        for needed in PROGRAM_FILES:
            self.assertIn(needed, files)
        # Every licence the notices point to is there.
        named = re.findall(r"licenses\\(\w[\w.+-]*\w)", notices.decode())
        self.assertGreater(len(named), 5)
        for name in named:
            self.assertIn("licenses/" + name, files)
        # Nothing of the build folder but the program's share; licenses/ holds
        # the scripts that built Qt, as its source.
        for name in files - {name for name in files if name.startswith("licenses/")}:
            self.assertNotRegex(name, r"(?i)(_test\.exe|Qt6Test|imageformats/|\.a$|\.o$|"
                                r"\.obj$|CMake|\.cmake$|\.pdb$)", "a file of the build")

    def test_unpacked_alone_runs(self):
        prefix = Prefix("zip")
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(prefix.unix_path("drive_c"))
        folder = prefix.unix_path("drive_c", package_name())
        # Each library the program loads is in its folder or is Windows' own.
        system32 = {name.lower() for name in os.listdir(
            prefix.unix_path("drive_c", "windows", "system32"))}
        for root, _, files in os.walk(folder):
            for name in files:
                if name.lower().endswith((".exe", ".dll")):
                    for dll in imported_dlls(os.path.join(root, name)):
                        self.assertTrue(os.path.exists(os.path.join(folder, dll)) or
                                        dll.lower() in system32 or
                                        dll.lower().startswith("api-ms-win-"),
                                        f"{name} needs {dll}, which is not shipped")
        failures = run_program_tests(prefix, os.path.join(folder, "mean.exe"),
                                     "test_pictures_are_shown", "test_mean_written_into_edit5")
        self.assertEqual(failures, "")
        prefix.remove()


class InstallerTest(unittest.TestCase):
    def test_installs_through_its_pages(self):
        prefix = Prefix("installer-pages")
        with Session("1024x768") as session:
            env = dict(session.env, MEAN_WINEPREFIX=prefix.path,
                       MEAN_WINE_DISPLAY=session.display)
            setup = subprocess.Popen([WINE_RUN, INSTALLER], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
            try:
                window = wait_until("the installer's window", lambda: next(
                    (w for w in session.client_list()
                     if (session.text_property(w, "_NET_WM_NAME") or "").strip() ==
                     f"mean {VERSION} Setup"), None), mean_exe_test.START_TIMEOUT)
                session.activate(window)
                wait_until("the installer to be active",
                           lambda: session.active_window() == window)
                # The first page: the licence, in the box across its middle.
                x, y, width, height = session.client_geometry(window)
                subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"],
                               env=session.env, check=True)
                session.xdotool("mousemove", str(x + width // 2), str(y + height // 2 - 10),
                                "click", "1")
                session.key(window, "ctrl+a", "ctrl+c")
                with open(LICENSE) as f:
                    licence = f.read()
                wait_until("the licence on the clipboard", lambda: subprocess.run(
                    ["xclip", "-selection", "clipboard", "-o"], env=session.env,
                    capture_output=True, text=True).stdout.split() == licence.split())
                # I Agree, then Install on the folder's page, then Finish once done.
                session.key(window, "alt+a")
                time.sleep(1)
                session.key(window, "Return")
                wait_until("the shortcut, made last", lambda: os.path.exists(
                    prefix.unix_path(*START_MENU, "mean.lnk")), 120)
                time.sleep(1)
                session.key(window, "Return")
                self.assertEqual(setup.wait(60), 0)
            finally:
                if setup.poll() is None:
                    os.killpg(setup.pid, 15)
                    setup.wait()
        prefix.wait()
        self.assertTrue(os.path.isfile(prefix.unix_path("drive_c", "Program Files", "mean",
                                                         "mean.exe")))
        prefix.remove()

    def test_silent_install_and_uninstall(self):
        prefix = Prefix("installer")
        before_files, before_registry = prefix.files(), prefix.registry_text()
        key = UNINSTALL_KEYS + "\\" + APP_ID
        self.assertIsNone(prefix.query(key))

        prefix.wine(INSTALLER, "/S")
        prefix.wait()
        folder = prefix.unix_path("drive_c", "Program Files", "mean")
        installed = {os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                     for root, _, files in os.walk(folder) for name in files}
        names, _ = zip_names()
        top = package_name() + "/"
        shipped = {name[len(top):] for name in names if not name.endswith("/")}
        self.assertEqual(installed, shipped | {"uninstall.exe"})

        shortcut = prefix.unix_path(*START_MENU, "mean.lnk")
        self.assertTrue(os.path.isfile(shortcut), "the Start-menu shortcut")
        with open(shortcut, "rb") as f:
            link = f.read()
        target = r"C:\Program Files\mean\mean.exe"
        self.assertTrue(target.encode() in link or target.encode("utf-16-le") in link,
                        "the shortcut starts the installed mean.exe")
        has_icon_location = 0x40
        self.assertTrue(int.from_bytes(link[0x14:0x18], "little") & has_icon_location,
                        "the shortcut names its icon")

        values = prefix.query(key)
        self.assertIsNotNone(values, "the uninstall key")
        self.assertEqual(values.get("DisplayName"), "mean")
        self.assertEqual(values.get("DisplayVersion"), VERSION)
        self.assertEqual(values.get("Publisher"), PUBLISHER)
        self.assertEqual(values.get("DisplayIcon"), target + ",0")
        self.assertEqual(values.get("UninstallString"), r'"C:\Program Files\mean\uninstall.exe"')
        self.assertEqual(values.get("QuietUninstallString"),
                         r'"C:\Program Files\mean\uninstall.exe" /S')
        size = sum(os.path.getsize(os.path.join(folder, name)) for name in installed) / 1024
        self.assertGreaterEqual(values.get("EstimatedSize", 0), size * 0.98)
        self.assertLessEqual(values.get("EstimatedSize", 0), size * 1.02 + 64)

        failures = run_program_tests(prefix, os.path.join(folder, "mean.exe"),
                                     "test_mean_written_into_edit5",
                                     "test_closing_ends_with_exit_code_0")
        self.assertEqual(failures, "")

        prefix.wine(os.path.join(folder, "uninstall.exe"), "/S")
        prefix.wait()
        self.assertFalse(os.path.exists(folder), "the program's folder")
        self.assertFalse(os.path.exists(shortcut), "the shortcut")
        self.assertIsNone(prefix.query(key), "the uninstall key")
        # The uninstaller's own copy in TEMP can go only once it has ended: at
        # the next restart, as Windows removes a running program's file.
        prefix.wine("wineboot", "--restart")
        prefix.wait()
        self.assertEqual(sorted(prefix.files() - before_files), [], "files left behind")
        registry = prefix.registry_text()
        for trace in (APP_ID, r"Program Files\\mean"):
            self.assertEqual(before_registry.count(trace), registry.count(trace),
                             f"registry entries with {trace} left behind")
        prefix.remove()


if __name__ == "__main__":
    (WINE_RUN, OBJDUMP, MEAN_EXE, ZIP, INSTALLER, LICENSE, APP_ID, VERSION, PUBLISHER,
     WORK) = sys.argv[1:11]
    WORK = os.path.abspath(WORK)
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[11:], verbosity=2)
