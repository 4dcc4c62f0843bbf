#!/usr/bin/env python3
"""The demo server as a program: its command line, its output lines, the CA
it keeps between runs, its session rule seen from outside, and how it stops.

Usage: demo_server_test.py PATH/TO/kwibo_demo_server
"""

import http.cookies
import json
import os
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

SERVER = None
EXPECTED_KEYS = ["port", "api-url", "ca-file", "avatar-url", "lostpassword-url", "coupons-url"]


class Running:
    """One server process, started and read up to its "ready" line."""

    def __init__(self, *args, stdin_pipe=False):
        self.proc = subprocess.Popen(
            [SERVER, *args],
            stdin=subprocess.PIPE if stdin_pipe else subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
        )
        self.lines = []
        self.values = {}
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            line = self.proc.stdout.readline()
            if not line:
                break
            line = line.rstrip("\n")
            self.lines.append(line)
            if line == "ready":
                break
            key, _, value = line.partition("=")
            self.values[key] = value
        self.context = None
        if "ca-file" in self.values:
            self.context = ssl.create_default_context(cafile=self.values["ca-file"])

    @property
    def ready(self):
        return self.lines[-1:] == ["ready"]

    def url(self, path):
        return self.values["api-url"] + path

    def request(self, path, fields=None, cookie=None, method=None):
        data = None if fields is None else urllib.parse.urlencode(fields).encode()
        req = urllib.request.Request(self.url(path), data=data, method=method)
        if cookie:
            req.add_header("Cookie", cookie)
        try:
            with urllib.request.urlopen(req, context=self.context, timeout=10) as reply:
                return reply.status, reply.headers, reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def post_json(self, path, fields=None, cookie=None):
        status, _, body = self.request(path, fields or {}, cookie)
        return status, json.loads(body)

    def login(self, password):
        status, headers, body = self.request("login", {"username": self.values["user"], "password": password})
        morsel = http.cookies.SimpleCookie(headers.get("Set-Cookie", "")).get("kwibo_live")
        return status, json.loads(body), (f"kwibo_live={morsel.value}" if morsel else None)

    def stop(self, how="term", timeout=10):
        if how == "stdin":
            self.proc.stdin.close()
        else:
            self.proc.send_signal(signal.SIGTERM)
        code = self.proc.wait(timeout=timeout)
        return code, self.proc.stderr.read()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            if stream:
                stream.close()


def demo_password():
    # The build setting (KWIBO_DEMO_PASSWORD), which CTest passes on.
    return os.environ["KWIBO_DEMO_PASSWORD"]


class DemoServerProgramTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.state = os.path.join(self.folder.name, "state")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.kill()
        self.folder.cleanup()

    def start(self, *args, stdin_pipe=False):
        server = Running("--state-dir", self.state, *args, stdin_pipe=stdin_pipe)
        self.servers.append(server)
        return server

    def test_help_and_wrong_command_lines(self):
        done = subprocess.run([SERVER, "--help"], capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 0)
        self.assertIn("--coupon-log", done.stdout)
        for args, says in [(["--bogus"], "unknown option"), (["--port", "99999"], "0 to 65535"),
                           (["--update-url", "http://x"], "https://")]:
            done = subprocess.run([SERVER, *args], capture_output=True, text=True, timeout=10)
            self.assertEqual(done.returncode, 2, args)
            self.assertIn(says, done.stderr)
            self.assertIn("usage:", done.stderr)
            self.assertEqual(done.stdout, "", "nothing a script could take for a line")

    def test_lines_session_coupons_and_stop_on_end_of_input(self):
        log = os.path.join(self.folder.name, "coupons.jsonl")
        server = self.start("--coupon-log", log, "--until-stdin-closes", stdin_pipe=True)
        self.assertTrue(server.ready, server.lines)
        keys = [line.partition("=")[0] for line in server.lines]
        self.assertEqual(keys, EXPECTED_KEYS + ["coupon-log", "user", "ready"])
        port = int(server.values["port"])
        self.assertEqual(server.values["api-url"], f"https://127.0.0.1:{port}/")
        self.assertEqual(server.values["ca-file"], os.path.join(self.state, "ca.pem"))
        self.assertEqual(server.values["avatar-url"], f"https://127.0.0.1:{port}/avatar/{{0}}/{{1}}")
        self.assertEqual(server.values["coupon-log"], log)

        status, reply, _ = server.login("not the password")
        self.assertEqual((status, reply["statusCode"]), (403, 1))
        status, reply, cookie = server.login(demo_password())
        self.assertEqual((status, reply["statusCode"]), (200, 0))
        self.assertIsNotNone(cookie)

        status, children = server.post_json("ordavel/children/list", cookie=cookie)
        self.assertEqual(status, 200)
        emma = children["children"][0]["id"]
        coupon = {"themeId": "a", "message": "Proud of you!", "reward": "Pizza night "}
        self.assertEqual(server.post_json(f"ordavel/children/{emma}/reward", coupon, cookie)[1]["statusCode"], 0)
        with open(log) as f:
            line = json.loads(f.readline())
        self.assertEqual((line["childID"], line["themeID"], line["message"], line["rewardText"]),
                         (emma, "a", "Proud of you!", "Pizza night "))
        status, _, body = server.request("demo/coupons")
        self.assertEqual(json.loads(body)[0]["message"], "Proud of you!")

        # A made-up session and an ended one are refused alike.
        for bad in ["kwibo_live=" + "0" * 32, "kwibo_live=", None]:
            self.assertEqual(server.post_json("ordavel/children/list", cookie=bad), (403, {
                "statusCode": 2, "statusMessage": "Please log in again"}), bad)
        self.assertEqual(server.post_json("logoff", cookie=cookie)[1]["statusCode"], 0)
        self.assertEqual(server.post_json("ordavel/children/list", cookie=cookie)[1]["statusCode"], 2)
        self.assertEqual(server.post_json("logoff", cookie=cookie)[1]["statusCode"], 2)

        code, errors = server.stop("stdin")
        self.assertEqual(code, 0, errors)
        self.assertIn("made a new CA", errors)
        self.assertIn("standard input closed", errors)
        self.assertNotIn(demo_password(), errors, "never the password")

    def test_second_run_reuses_the_ca_and_stops_on_sigterm(self):
        first = self.start()
        self.assertTrue(first.ready)
        with open(first.values["ca-file"]) as f:
            ca = f.read()
        self.assertEqual(first.stop()[0], 0)

        second = self.start("--verbose")
        self.assertTrue(second.ready)
        with open(second.values["ca-file"]) as f:
            self.assertEqual(f.read(), ca, "the CA a client trusts stays the same")
        # The reused certificate still verifies.
        status, _, body = second.request("lostpassword")
        self.assertEqual(status, 200)
        self.assertIn(b"<form", body)
        code, errors = second.stop()
        self.assertEqual(code, 0)
        self.assertNotIn("made a new CA", errors)
        self.assertIn("GET /lostpassword -> 200", errors)

    def test_fixed_port_and_a_port_in_use(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        server = self.start("--port", str(port))
        self.assertTrue(server.ready)
        self.assertEqual(server.values["port"], str(port))
        other = self.start("--port", str(port))
        self.assertFalse(other.ready)
        self.assertEqual(other.proc.wait(timeout=10), 1)
        self.assertIn(f"127.0.0.1:{port}", other.proc.stderr.read())
        self.assertEqual(server.stop()[0], 0)

    def test_forced_update(self):
        server = self.start("--force-update", "--update-url", "https://store.kwibo.example/app")
        _, _, cookie = server.login(demo_password())
        status, reply = server.post_json("ordavel/version", {"version": "1.0.0", "platform": "android"}, cookie)
        self.assertEqual(status, 200)
        self.assertTrue(reply["forceUpdate"])
        self.assertEqual(reply["url"], "https://store.kwibo.example/app")
        self.assertTrue(reply["message"])

    def test_unusable_state_folder_is_a_clear_error(self):
        with open(self.state, "w") as f:
            f.write("a file, not a folder")
        server = self.start()
        self.assertFalse(server.ready)
        self.assertEqual(server.proc.wait(timeout=10), 1)
        self.assertIn(self.state, server.proc.stderr.read())


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
