"""BUILD_TESTING off builds the program alone: no test executable, and Qt Test
need not be installed. Configures the source tree afresh in a folder of its own.

usage: build_testing_test.py GENERATOR C_COMPILER CXX_COMPILER [unittest arguments]"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATOR = C_COMPILER = CXX_COMPILER = None


class BuildTesting(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="mean-configure-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def configure(self, *options):
        # CMake's file API answers which targets the build has.
        query = os.path.join(self.folder, ".cmake", "api", "v1", "query")
        os.makedirs(query)
        open(os.path.join(query, "codemodel-v2"), "w").close()
        # Qt Test counts as missing, as on a machine without it.
        return subprocess.run(
            ["cmake", "-S", SOURCE_DIR, "-B", self.folder, "-G", GENERATOR,
             f"-DCMAKE_C_COMPILER={C_COMPILER}", f"-DCMAKE_CXX_COMPILER={CXX_COMPILER}",
             "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON", *options],
            capture_output=True, text=True)

    def test_off_needs_no_qt_test_and_makes_no_test(self):
        result = self.configure("-DBUILD_TESTING=OFF")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        listed = subprocess.run(["ctest", "-N"], cwd=self.folder, capture_output=True, text=True)
        self.assertIn("Total Tests: 0", listed.stdout)
        executables = self.executables()
        # The program and the tools that make its embedded pictures and icon, nothing more.
        self.assertEqual(sorted(executables), ["make_icon_pixels", "make_picture_record", "mean"])

    def executables(self):
        reply = os.path.join(self.folder, ".cmake", "api", "v1", "reply")
        with open(glob.glob(os.path.join(reply, "codemodel-v2-*.json"))[0]) as f:
            model = json.load(f)
        names = []
        for target in model["configurations"][0]["targets"]:
            with open(os.path.join(reply, target["jsonFile"])) as f:
                if json.load(f)["type"] == "EXECUTABLE":
                    names.append(target["name"])
        return names

    def test_on_asks_for_qt_test(self):
        # The check above means something only if the tests do need Qt Test.
        result = self.configure("-DBUILD_TESTING=ON")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Qt6Test", result.stdout + result.stderr)


if __name__ == "__main__":
    GENERATOR, C_COMPILER, CXX_COMPILER = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
