"""A plain CMake build of the program is hardened as the package is, in every
optimised build type: the compile and link flags CMake gives the program, read
from a fresh configuration of the source tree in a folder of its own.

usage: hardening_test.py GENERATOR C_COMPILER CXX_COMPILER [unittest arguments]"""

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

COMPILE_HARDENING = ["-D_FORTIFY_SOURCE=", "-fstack-protector-strong"]
LINK_HARDENING = ["-z,relro", "-z,now"]


def program_flags(folder):
    """The program's compile and link flags, each as one string."""
    reply = os.path.join(folder, ".cmake", "api", "v1", "reply")
    with open(glob.glob(os.path.join(reply, "codemodel-v2-*.json"))[0]) as f:
        model = json.load(f)
    for target in model["configurations"][0]["targets"]:
        if target["name"] == "mean":
            with open(os.path.join(reply, target["jsonFile"])) as f:
                details = json.load(f)
            compile_flags = " ".join(fragment["fragment"] for group in details["compileGroups"]
                                     for fragment in group.get("compileCommandFragments", []))
            link_flags = " ".join(fragment["fragment"]
                                  for fragment in details["link"]["commandFragments"]
                                  if fragment["role"] == "flags")
            return compile_flags, link_flags
    raise AssertionError("no target mean")


class Hardening(unittest.TestCase):
    def configured(self, *options):
        folder = tempfile.mkdtemp(prefix="mean-hardening-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        query = os.path.join(folder, ".cmake", "api", "v1", "query")
        os.makedirs(query)
        open(os.path.join(query, "codemodel-v2"), "w").close()
        result = subprocess.run(
            ["cmake", "-S", SOURCE_DIR, "-B", folder, "-G", GENERATOR,
             f"-DCMAKE_C_COMPILER={C_COMPILER}", f"-DCMAKE_CXX_COMPILER={CXX_COMPILER}",
             "-DBUILD_TESTING=OFF", *options],
            capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return program_flags(folder)

    def test_hardened_unless_debugging_or_asked_not_to(self):
        cases = [
            (["-DCMAKE_BUILD_TYPE=Release"], True),
            (["-DCMAKE_BUILD_TYPE=RelWithDebInfo"], True),
            (["-DCMAKE_BUILD_TYPE=MinSizeRel"], True),
            ([], True),  # the project's default build type
            (["-DCMAKE_BUILD_TYPE=Debug"], False),
            (["-DCMAKE_BUILD_TYPE=Release", "-DMEAN_HARDENING=OFF"], False),
        ]
        for options, hardened in cases:
            with self.subTest(options=options):
                compile_flags, link_flags = self.configured(*options)
                for flag in COMPILE_HARDENING:
                    self.assertEqual(flag in compile_flags, hardened, f"{flag} in {compile_flags}")
                for flag in LINK_HARDENING:
                    self.assertEqual(flag in link_flags, hardened, f"{flag} in {link_flags}")


if __name__ == "__main__":
    GENERATOR, C_COMPILER, CXX_COMPILER = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
