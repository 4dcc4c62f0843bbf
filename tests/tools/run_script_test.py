#!/usr/bin/env python3
"""scripts/run.sh's server half, with a stand-in app: the demo server starts,
the app gets its URL and CA (and the caller's arguments), the app's own
status comes back, and the server never outlives the script. Also: another
server from the environment, and a demo server that cannot start.

Usage: run_script_test.py SOURCE_DIR BUILD_DIR
"""

import json
import os
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest
import urllib.parse
import urllib.request

SOURCE = BUILD = None

# Reports its arguments and, when asked, logs in to the server it was given,
# trusting only the CA it was given; then exits with 3 or sleeps.
FAKE_APP = textwrap.dedent("""\
    import json, os, ssl, sys, time, urllib.parse, urllib.request
    args = sys.argv[1:]
    report = {"args": args, "pid": os.getpid()}
    if os.environ.get("FAKE_APP_CONNECT") == "1":
        url = args[args.index("--api-url") + 1]
        context = ssl.create_default_context(cafile=args[args.index("--ca-file") + 1])
        data = urllib.parse.urlencode({"username": os.environ["KWIBO_DEMO_USER"],
                                       "password": os.environ["KWIBO_DEMO_PASSWORD"]})
        with urllib.request.urlopen(url + "login", data.encode(), context=context, timeout=10) as reply:
            report["login"] = json.loads(reply.read())
    with open(os.environ["FAKE_APP_REPORT"] + ".tmp", "w") as f:
        json.dump(report, f)
    os.replace(os.environ["FAKE_APP_REPORT"] + ".tmp", os.environ["FAKE_APP_REPORT"])
    if os.environ.get("FAKE_APP_SLEEP") == "1":
        time.sleep(60)
    sys.exit(3)
    """)


def port_open(port):
    with socket.socket() as s:
        s.settimeout(1)
        return s.connect_ex(("127.0.0.1", port)) == 0


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.report = os.path.join(self.folder.name, "report.json")
        self.state = os.path.join(self.folder.name, "state")
        app = os.path.join(self.folder.name, "fake-app")
        with open(app, "w") as f:
            f.write(f"#!{sys.executable}\n" + FAKE_APP)
        os.chmod(app, 0o755)
        self.env = dict(os.environ, KWIBO_NO_BUILD="1", KWIBO_BUILD_DIR=BUILD, KWIBO_APP=app,
                        KWIBO_DEMO_ARGS=f"--state-dir {self.state}", FAKE_APP_REPORT=self.report)
        for name in ("KWIBO_API_URL", "KWIBO_CA_FILE"):
            self.env.pop(name, None)

    def tearDown(self):
        self.folder.cleanup()

    def run_script(self, *args, **env):
        return subprocess.run([os.path.join(SOURCE, "scripts", "run.sh"), *args], env=dict(self.env, **env),
                              capture_output=True, text=True, timeout=60)

    def read_report(self):
        with open(self.report) as f:
            return json.load(f)

    def test_app_runs_against_the_demo_server_which_stops_after_it(self):
        done = self.run_script("--market", "nl", "two words", FAKE_APP_CONNECT="1")
        self.assertEqual(done.returncode, 3, done.stderr)
        report = self.read_report()
        args = report["args"]
        self.assertEqual(args[0], "--api-url")
        self.assertRegex(args[1], r"^https://127\.0\.0\.1:\d+/$")
        self.assertEqual(args[2:4], ["--ca-file", os.path.join(self.state, "ca.pem")])
        self.assertEqual(args[4:], ["--market", "nl", "two words"])
        self.assertEqual(report["login"]["statusCode"], 0, "the app reached the server and trusted it")
        port = int(args[1].rsplit(":", 1)[1].rstrip("/"))
        self.assertFalse(port_open(port), "the server stopped with the app")
        self.assertIn("stopping", done.stderr)

    def test_server_goes_even_when_the_script_is_killed_outright(self):
        script = subprocess.Popen([os.path.join(SOURCE, "scripts", "run.sh")],
                                  env=dict(self.env, FAKE_APP_SLEEP="1"), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(self.report) and time.monotonic() < deadline:
            time.sleep(0.05)
        report = self.read_report()
        port = int(report["args"][1].rsplit(":", 1)[1].rstrip("/"))
        try:
            self.assertTrue(port_open(port))
            script.send_signal(signal.SIGKILL)
            script.wait(timeout=10)
            deadline = time.monotonic() + 10
            while port_open(port) and time.monotonic() < deadline:
                time.sleep(0.1)
            self.assertFalse(port_open(port), "the server noticed its input close")
        finally:
            os.kill(report["pid"], signal.SIGKILL)

    def test_another_server_from_the_environment(self):
        done = self.run_script("--x", KWIBO_API_URL="https://api.kwibo.example/", KWIBO_CA_FILE="/etc/kwibo/ca.pem")
        self.assertEqual(done.returncode, 3, done.stderr)
        self.assertEqual(self.read_report()["args"],
                         ["--api-url", "https://api.kwibo.example/", "--ca-file", "/etc/kwibo/ca.pem", "--x"])
        self.assertFalse(os.path.exists(self.state), "no demo server was started")

        done = self.run_script(KWIBO_API_URL="https://api.kwibo.example/")
        self.assertEqual(self.read_report()["args"], ["--api-url", "https://api.kwibo.example/"])

        os.remove(self.report)
        done = self.run_script(KWIBO_CA_FILE="/etc/kwibo/ca.pem")
        self.assertEqual(done.returncode, 2)
        self.assertIn("KWIBO_API_URL", done.stderr)
        self.assertFalse(os.path.exists(self.report), "the app was not started")

    def test_a_server_that_cannot_start_stops_the_script(self):
        done = self.run_script(KWIBO_DEMO_ARGS=f"--state-dir {self.state} --port 70000")
        self.assertEqual(done.returncode, 1)
        self.assertIn("0 to 65535", done.stderr)
        self.assertIn("did not start", done.stderr)
        self.assertFalse(os.path.exists(self.report), "the app was not started")


if __name__ == "__main__":
    SOURCE, BUILD = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main(verbosity=2)
