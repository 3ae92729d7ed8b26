"""The resources Windows reads from mean.exe, as wrestool (icoutils) lists and
extracts them: the program icon MAINICON (the image of assets/mean.ico), the
application manifest (system DPI aware, Windows 10 and 11, no visual styles),
and the version information with the project's version.

usage: exe_resources_test.py MEAN_EXE ICON VERSION PUBLISHER COPYRIGHT [unittest arguments]"""

import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

MEAN_EXE = ICON = VERSION = PUBLISHER = COPYRIGHT = None
GROUP_ICON, VERSION_INFO, MANIFEST = "14", "16", "24"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def resources():
    """(type, name) of each resource, types as numbers."""
    listing = subprocess.run(["wrestool", "-l", "--raw", MEAN_EXE], capture_output=True,
                             text=True, check=True).stdout
    return re.findall(r"--type=(\S+) --name='?([^'\s]+)", listing)


def extract(kind, name, raw=True):
    command = ["wrestool", "-x", f"--type={kind}", f"--name={name}", MEAN_EXE]
    if raw:
        command.insert(2, "--raw")
    return subprocess.run(command, capture_output=True, check=True).stdout


def icon_images(data):
    """(width, height, colours, bits per pixel, image bytes) of each image of an .ico."""
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, "not an icon"
    images = []
    for index in range(count):
        width, height, colours, _, _, bits, size, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * index)
        images.append((width or 256, height or 256, colours, bits, data[offset:offset + size]))
    return images


def version_block(data, offset=0):
    """One block of a VS_VERSIONINFO: (key, value bytes or text, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    position = offset + 6
    key_end = position
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[position:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[position:position + size]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    position = (position + size + 3) & ~3
    children = []
    while position < end:
        child, position = version_block(data, position)
        children.append(child)
    return (key, value, children), (end + 3) & ~3


class ExeResourcesTest(unittest.TestCase):
    def test_the_three_resources(self):
        found = resources()
        self.assertIn((GROUP_ICON, "MAINICON"), found)
        self.assertIn((MANIFEST, "1"), found)
        self.assertIn((VERSION_INFO, "1"), found)
        # MAINICON is the first icon, the one Explorer shows for the file.
        icons = [name for kind, name in found if kind == GROUP_ICON]
        self.assertEqual(icons, ["MAINICON"])

    def test_icon_is_the_program_icon(self):
        with open(ICON, "rb") as f:
            expected = icon_images(f.read())
        shown = icon_images(extract(GROUP_ICON, "MAINICON", raw=False))
        self.assertEqual([image[:4] for image in shown], [(32, 32, 16, 4)])
        self.assertEqual(shown, expected)

    def test_manifest(self):
        manifest = ElementTree.fromstring(extract(MANIFEST, "1"))
        self.assertEqual(manifest.tag, ASM_V1 + "assembly")
        texts = {element.tag: (element.text or "").strip() for element in manifest.iter()}
        self.assertEqual(texts.get(SETTINGS_2005 + "dpiAware"), "true")
        self.assertEqual(texts.get(SETTINGS_2016 + "dpiAwareness"), "system")
        # Not per-monitor, and no other awareness that would override the above.
        self.assertNotIn(SETTINGS_2016 + "dpiAwarenessContext", texts)
        systems = [element.get("Id") for element in manifest.iter()
                   if element.tag.endswith("}supportedOS")]
        self.assertEqual(systems, [WINDOWS_10])
        levels = [element.get("level") for element in manifest.iter()
                  if element.tag.endswith("}requestedExecutionLevel")]
        self.assertEqual(levels, ["asInvoker"])
        # Visual styles come only with a dependency on the common controls 6.
        self.assertFalse([element for element in manifest.iter()
                          if element.tag.endswith("dependency")], "a dependent assembly")

    def test_version_information(self):
        (key, fixed, children), _ = version_block(extract(VERSION_INFO, "1"))
        self.assertEqual(key, "VS_VERSION_INFO")
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from(
            "<6I", fixed, 0)
        self.assertEqual(signature, 0xFEEF04BD)
        numbers = [int(part) for part in VERSION.split(".")] + [0]
        packed = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
        self.assertEqual((file_ms, file_ls), packed)
        self.assertEqual((product_ms, product_ls), packed)
        strings = {}
        for block_key, _, tables in children:
            if block_key == "StringFileInfo":
                for _, _, entries in tables:
                    strings.update({name: value for name, value, _ in entries})
        self.assertEqual(strings.get("FileVersion"), VERSION)
        self.assertEqual(strings.get("ProductVersion"), VERSION)
        self.assertEqual(strings.get("ProductName"), "mean")
        self.assertEqual(strings.get("OriginalFilename"), "mean.exe")
        self.assertEqual(strings.get("CompanyName"), PUBLISHER)
        self.assertEqual(strings.get("LegalCopyright"), COPYRIGHT)
        self.assertTrue(strings.get("FileDescription"))


if __name__ == "__main__":
    MEAN_EXE, ICON, VERSION, PUBLISHER, COPYRIGHT = sys.argv[1:6]
    unittest.main(argv=[sys.argv[0]] + sys.argv[6:], verbosity=2)
