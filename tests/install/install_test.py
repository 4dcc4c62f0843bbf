#!/usr/bin/env python3
"""The installed app: `cmake --install` lays out the program, its library, its
data tree and its desktop entry under a fresh prefix; the installed program,
started from another folder, finds its own tree, starts its login screen,
keeps its settings under XDG_DATA_HOME and never writes into the prefix; with
a remembered login it logs in to the demo server and shows the meter.

Usage: install_test.py BUILD_DIR STORE_SEED DEMO_SERVER
"""

import os
import queue
import subprocess
import sys
import tempfile
import threading
import time
import unittest

BUILD = SEED = SERVER = None
PREFIX_FOLDER = None
PREFIX = None


def tree(root):
    out = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            st = os.stat(path)
            out[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns)
    return out


def setUpModule():
    global PREFIX_FOLDER, PREFIX
    PREFIX_FOLDER = tempfile.TemporaryDirectory()
    PREFIX = os.path.join(PREFIX_FOLDER.name, "prefix")
    done = subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("cmake --install failed:\n" + done.stdout + done.stderr)


def tearDownModule():
    PREFIX_FOLDER.cleanup()


class Lines:
    """A process's merged output, read line by line on a thread."""

    def __init__(self, process):
        self.process = process
        self.seen = []
        self.queue = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.queue.put(line.rstrip("\n"))
        self.queue.put(None)

    def wait_for(self, text, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                line = self.queue.get(timeout=max(0.0, end - time.monotonic()))
            except queue.Empty:
                break
            if line is None:
                break
            self.seen.append(line)
            if text in line:
                return True
        return False


class InstalledAppTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.folder.name, "data")
        self.elsewhere = os.path.join(self.folder.name, "elsewhere")
        os.makedirs(self.elsewhere)
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=self.data,
                        XDG_CACHE_HOME=os.path.join(self.folder.name, "cache"),
                        XDG_CONFIG_HOME=os.path.join(self.folder.name, "config"))
        self.env.pop("DISPLAY", None)

    def tearDown(self):
        self.folder.cleanup()

    def start(self, *args):
        app = subprocess.Popen([os.path.join(PREFIX, "bin", "kwibo"), *args], cwd=self.elsewhere, env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(app.stdout.close)
        self.addCleanup(lambda: app.poll() is None and (app.kill(), app.wait()))
        return app, Lines(app)

    def test_the_layout_of_linux_programs(self):
        for path in ["bin/kwibo", "lib/kwibo/libkwibo_webkit.so", "share/kwibo/data/fonts/VAGRounded-Regular.ttf",
                     "share/kwibo/data/particles/stars.json", "share/kwibo/data/splash/Logo2x.png",
                     "share/kwibo/locales/nl.csv", "share/kwibo/locales/us.csv", "share/kwibo/locales/pl.csv",
                     "share/applications/kwibo.desktop", "share/icons/hicolor/256x256/apps/kwibo.png",
                     "share/icons/hicolor/scalable/apps/kwibo.svg"]:
            self.assertTrue(os.path.isfile(os.path.join(PREFIX, path)), path)
        self.assertTrue(os.access(os.path.join(PREFIX, "bin", "kwibo"), os.X_OK))
        self.assertTrue(os.path.isdir(os.path.join(PREFIX, "share", "kwibo", "assets")))
        with open(os.path.join(PREFIX, "share", "applications", "kwibo.desktop")) as f:
            entry = f.read()
        self.assertIn("Exec=kwibo", entry)
        self.assertIn("Icon=kwibo", entry)
        # Nothing of the build's own: no tests, tools or benchmarks.
        self.assertEqual(sorted(os.listdir(os.path.join(PREFIX, "bin"))), ["kwibo"])

    def test_starts_its_login_screen_from_its_own_tree(self):
        before = tree(PREFIX)
        app, lines = self.start()
        self.assertTrue(lines.wait_for("pageview /APP/LOGIN", 60), "\n".join(lines.seen))
        # Closing the window (SIGTERM reaches the app as a quit) ends it cleanly.
        app.terminate()
        self.assertEqual(app.wait(timeout=30), 0, "\n".join(lines.seen))
        lines.wait_for("\0", 5)
        output = "\n".join(lines.seen)
        self.assertIn("Runtime: application tree " + os.path.join(os.path.realpath(PREFIX), "share", "kwibo"), output)
        self.assertNotIn("font is missing", output)
        self.assertNotIn("cannot", output.lower())
        # Settings follow XDG_DATA_HOME, never the install tree.
        self.assertTrue(os.path.isfile(os.path.join(self.data, "kwibo", "settings.key")))
        self.assertEqual(tree(PREFIX), before)

    def test_logs_in_to_the_demo_server_with_a_remembered_login(self):
        server = subprocess.Popen([SERVER, "--state-dir", os.path.join(self.folder.name, "demo"),
                                   "--until-stdin-closes"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(server.stdout.close)
        self.addCleanup(lambda: server.poll() is None and (server.kill(), server.wait()))
        settings = {}
        for line in server.stdout:
            line = line.strip()
            if line == "ready":
                break
            key, _, value = line.partition("=")
            settings[key] = value
        self.assertIn("api-url", settings)
        seeded = subprocess.run([SEED, "USERNAME=" + os.environ["KWIBO_DEMO_USER"],
                                 "PASSWORD=" + os.environ["KWIBO_DEMO_PASSWORD"], "COUNTRY=us"], env=self.env,
                                capture_output=True, text=True)
        self.assertEqual(seeded.returncode, 0, seeded.stderr)

        app, lines = self.start("--api-url", settings["api-url"], "--ca-file", settings["ca-file"])
        self.assertTrue(lines.wait_for("pageview /APP/METER", 60), "\n".join(lines.seen))
        app.terminate()
        self.assertEqual(app.wait(timeout=30), 0, "\n".join(lines.seen))
        server.stdin.close()
        self.assertEqual(server.wait(timeout=30), 0)


if __name__ == "__main__":
    BUILD, SEED, SERVER = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
