#!/usr/bin/env python3
"""Tests of check_deps.py on small made-up trees."""

import contextlib
import io
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_deps  # noqa: E402


class Tree:
    """A source tree with src/platform/<module> folders and src/app."""

    def __init__(self, root):
        self.root = Path(root)

    def write(self, relative, text):
        path = self.root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))

    def modules(self, *names):
        listed = "\n    ".join(names)
        self.write("src/platform/CMakeLists.txt", f"set(KWIBO_PLATFORM_MODULES\n    {listed})\n")

    def module(self, name, declaration, files):
        self.write(f"src/platform/{name}/CMakeLists.txt", f"kwibo_platform_module({name} {declaration})\n")
        for file_name, includes in files.items():
            body = "".join(f"#include {i}\n" for i in includes)
            self.write(f"src/platform/{name}/{file_name}", body)

    def check(self):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            status = check_deps.main([str(self.root)])
        return status, err.getvalue()


class CheckDepsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.tree = Tree(self.dir.name)
        # A sound base: text (no deps), display (SDL in a header, text in a
        # source) and an app on display.
        self.tree.modules("display", "text")
        self.tree.module("text", "", {"Utf8.h": ["<string>"], "Utf8.cpp": ['"platform/text/Utf8.h"']})
        self.tree.module("display", "PUBLIC PkgConfig::SDL2 PRIVATE text",
                         {"Stage.h": ["<SDL.h>", "<vector>"], "Stage.cpp": ['"platform/text/Utf8.h"']})
        self.tree.write("src/app/CMakeLists.txt", "set(KWIBO_APP_PLATFORM_MODULES kwibo_platform_display)\n")
        self.tree.write("src/app/view/Root.cpp", '#include "platform/display/Stage.h"\n')

    def tearDown(self):
        self.dir.cleanup()

    def test_a_tree_that_agrees_passes(self):
        self.assertEqual(self.tree.check(), (0, ""))

    def test_differences_are_each_reported(self):
        cases = [
            ("an undeclared module", "PUBLIC PkgConfig::SDL2",
             "Stage.cpp includes text but the module does not declare it (PRIVATE)"),
            ("a header exposing a private dependency", "PRIVATE PkgConfig::SDL2 text",
             "header Stage.h exposes PkgConfig::SDL2, declared PRIVATE"),
            ("a public dependency only sources use", "PUBLIC PkgConfig::SDL2 text",
             "text is declared PUBLIC but no header includes it"),
            ("a dependency nothing includes", "PUBLIC PkgConfig::SDL2 PRIVATE text PkgConfig::CURL",
             "declares PkgConfig::CURL but no file includes it"),
            ("a dependency on no module", "PUBLIC PkgConfig::SDL2 PRIVATE text tween",
             "declares tween, which is no platform module"),
            ("a dependency before any keyword", "text PUBLIC PkgConfig::SDL2",
             "dependency text comes before PUBLIC or PRIVATE"),
        ]
        for label, declaration, expected in cases:
            with self.subTest(label):
                self.tree.write("src/platform/display/CMakeLists.txt",
                                f"kwibo_platform_module(display {declaration})\n")
                status, err = self.tree.check()
                self.assertEqual(status, 1)
                self.assertIn(expected, err)

    def test_a_cycle_is_reported(self):
        self.tree.module("text", "PUBLIC display", {"Utf8.h": ['"platform/display/Stage.h"']})
        status, err = self.tree.check()
        self.assertEqual(status, 1)
        self.assertIn("dependency cycle display -> text -> display", err)

    def test_a_forbidden_layer_is_reported_even_through_another_module(self):
        self.tree.modules("display", "framework", "text")
        self.tree.module("framework", "", {"Context.h": []})
        self.tree.module("text", "PRIVATE framework", {"Utf8.cpp": ['"platform/framework/Context.h"']})
        status, err = self.tree.check()
        self.assertEqual(status, 1)
        self.assertIn("display: depends on framework, which it must never reach", err)

    def test_unlisted_or_missing_folders_are_reported(self):
        self.tree.module("tween", "", {"Tween.h": []})
        self.tree.modules("display", "text", "time")
        status, err = self.tree.check()
        self.assertEqual(status, 1)
        self.assertIn("folder tween is not in the module list", err)
        self.assertIn("module time is listed but has no folder", err)

    def test_the_app_links_exactly_what_it_includes(self):
        self.tree.write("src/app/CMakeLists.txt",
                        "set(KWIBO_APP_PLATFORM_MODULES kwibo_platform_text)\n")
        status, err = self.tree.check()
        self.assertEqual(status, 1)
        self.assertIn("Root.cpp includes platform/display but the app does not link it", err)
        self.assertIn("links kwibo_platform_text but no file includes it", err)

    def test_comments_and_line_breaks_in_the_declaration_are_fine(self):
        self.tree.write("src/platform/display/CMakeLists.txt", textwrap.dedent("""\
            # The display list (text for the glyph runs).
            kwibo_platform_module(display
                                  PUBLIC PkgConfig::SDL2 # in Stage.h
                                  PRIVATE text)
            target_compile_definitions(kwibo_platform_display PRIVATE X=1)
            """))
        self.assertEqual(self.tree.check(), (0, ""))


if __name__ == "__main__":
    unittest.main()
