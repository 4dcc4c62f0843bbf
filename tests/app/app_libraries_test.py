#!/usr/bin/env python3
"""libcurl and SDL_mixer are opened on first use: the app binary does not
name them among its needed libraries, and a start to the first frame (no
request made, no sound loaded) never maps them.

Usage: app_libraries_test.py PATH/TO/kwibo
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

APP = None
LAZY = ("libcurl", "libSDL2_mixer")


class AppLibrariesTest(unittest.TestCase):
    def test_not_needed_by_the_binary(self):
        dynamic = subprocess.run(["readelf", "-d", APP], check=True, capture_output=True, text=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        self.assertTrue(needed, "readelf listed no needed library")
        for name in needed:
            self.assertFalse(name.startswith(LAZY), f"{name} is linked in")

    def test_not_loaded_by_a_start_to_the_first_frame(self):
        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), LD_DEBUG="files",
                       SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
            run = subprocess.run([APP, "--size", "320x480", "--quit-after-frames", "1"], env=env,
                                 capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        loaded = set(re.findall(r"file=(\S+)\s+\[\d+\];\s+(?:needed|dynamically loaded)", run.stderr))
        self.assertTrue(loaded, "the loader reported nothing")
        for name in loaded:
            self.assertFalse(os.path.basename(name).startswith(LAZY), f"{name} was loaded")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: app_libraries_test.py PATH/TO/kwibo")
    APP = sys.argv.pop(1)
    unittest.main()
