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
        # The app in two layers: core (a model and a settings header its
        # script writes) and screens on core and display; the root folder
        # is shared, class by class.
        self.tree.write("src/app/model/Model.h", "#include <string>\n")
        self.tree.write("src/app/model/Model.cpp", '#include "app/model/Model.h"\n#include "app/Settings.h"\n')
        self.tree.write("src/app/Settings.cmake", "")
        self.tree.write("src/app/Entry.cpp", '#include "app/view/Root.h"\n')
        self.tree.write("src/app/view/Root.h", '#include "app/model/Model.h"\n')
        self.tree.write("src/app/view/Root.cpp", '#include "platform/display/Stage.h"\n')
        self.app_layers(core="SOURCES Settings model/", screens="SOURCES Entry view/ PUBLIC kwibo_app_core "
                        "PRIVATE kwibo_platform_display")

    def app_layers(self, order=("core", "screens"), **layers):
        calls = "".join(f"kwibo_app_layer({name} {declaration})\n" for name, declaration in layers.items())
        self.tree.write("src/app/CMakeLists.txt", f"set(KWIBO_APP_LAYERS {' '.join(order)})\n{calls}")

    def assertReported(self, *expected):
        status, err = self.tree.check()
        self.assertEqual(status, 1)
        for line in expected:
            self.assertIn(line, err)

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

    def test_the_app_layers_declare_exactly_what_they_include(self):
        core = "SOURCES Settings model/"
        cases = [
            ("an undeclared platform module", "SOURCES Entry view/ PUBLIC kwibo_app_core",
             "app screens: Root.cpp includes kwibo_platform_display but the layer does not declare it (PRIVATE)"),
            ("an undeclared layer", "SOURCES Entry view/ PRIVATE kwibo_platform_display",
             "app screens: Root.h includes kwibo_app_core but the layer does not declare it (PUBLIC)"),
            ("a header exposing a private layer", "SOURCES Entry view/ PRIVATE kwibo_app_core kwibo_platform_display",
             "app screens: header Root.h exposes kwibo_app_core, declared PRIVATE"),
            ("a dependency nothing includes",
             "SOURCES Entry view/ PUBLIC kwibo_app_core PRIVATE kwibo_platform_display kwibo_platform_text",
             "app screens: declares kwibo_platform_text but no file includes it"),
            ("a dependency on no module",
             "SOURCES Entry view/ PUBLIC kwibo_app_core PRIVATE kwibo_platform_display kwibo_platform_tween",
             "app screens: declares kwibo_platform_tween, which is no platform module"),
            ("a dependency on no layer",
             "SOURCES Entry view/ PUBLIC kwibo_app_core kwibo_app_theme PRIVATE kwibo_platform_display",
             "app screens: declares kwibo_app_theme, which is no app layer"),
        ]
        for label, declaration, expected in cases:
            with self.subTest(label):
                self.app_layers(core=core, screens=declaration)
                self.assertReported(expected)

    def test_an_upward_include_is_reported_declared_or_not(self):
        self.tree.write("src/app/model/Model.cpp", '#include "app/model/Model.h"\n#include "app/view/Root.h"\n')
        for declaration in ("SOURCES Settings model/", "SOURCES Settings model/ PRIVATE kwibo_app_screens"):
            with self.subTest(declaration):
                self.app_layers(core=declaration, screens="SOURCES Entry view/ PUBLIC kwibo_app_core "
                                "PRIVATE kwibo_platform_display")
                self.assertReported("app core: Model.cpp includes layer screens, which is built after it")
        # Declared, the dependency itself is the fault, and with the other
        # way round a cycle.
        self.assertReported("app core: depends on kwibo_app_screens, which is built after it",
                            "app: dependency cycle core -> screens -> core")

    def test_a_cycle_among_layers_is_reported_whatever_the_order(self):
        self.tree.write("src/app/model/Model.cpp", '#include "app/model/Model.h"\n#include "app/view/Root.h"\n')
        self.app_layers(order=("screens", "core"), core="SOURCES Settings model/ PRIVATE kwibo_app_screens",
                        screens="SOURCES Entry view/ PUBLIC kwibo_app_core PRIVATE kwibo_platform_display")
        self.assertReported("app: dependency cycle core -> screens -> core",
                            "app screens: depends on kwibo_app_core, which is built after it")

    def test_every_app_file_is_in_exactly_one_layer(self):
        cases = [
            ("a file of no layer", "SOURCES Settings model/", "Loose.cpp", "app: Loose.cpp belongs to no layer"),
            ("a folder in two layers", "SOURCES Settings model/ view/", None,
             "app: view/Root.h is in layers core and screens"),
            ("a class in a layer and its folder in another", "SOURCES Settings model/ view/Root", None,
             "app: view/Root.cpp is in layers core and screens"),
            ("a class with no files", "SOURCES Settings model/ model/Gone", None,
             "app core: class model/Gone has no files"),
            ("a folder that is not there", "SOURCES Settings model/ controller/", None,
             "app core: no folder controller/"),
        ]
        for label, core, extra, expected in cases:
            with self.subTest(label):
                if extra:
                    self.tree.write(f"src/app/{extra}", "")
                self.app_layers(core=core, screens="SOURCES Entry view/ PUBLIC kwibo_app_core "
                                "PRIVATE kwibo_platform_display")
                self.assertReported(expected)
                if extra:
                    (self.tree.root / "src/app" / extra).unlink()

    def test_an_include_of_no_layer_is_reported(self):
        self.tree.write("src/app/view/Root.cpp", '#include "platform/display/Stage.h"\n#include "app/gone/Gone.h"\n')
        self.assertReported("app screens: Root.cpp includes app/gone/Gone.h, which belongs to no layer")

    def test_the_layer_list_and_the_declarations_agree(self):
        self.app_layers(order=("core", "screens", "entry"), core="SOURCES Settings model/",
                        screens="SOURCES Entry view/ PUBLIC kwibo_app_core PRIVATE kwibo_platform_display")
        self.assertReported("app: layer entry is listed but has no kwibo_app_layer call")
        self.app_layers(order=("core",), core="SOURCES Settings model/",
                        screens="SOURCES Entry view/ PUBLIC kwibo_app_core PRIVATE kwibo_platform_display")
        self.assertReported("app: layer screens is not in KWIBO_APP_LAYERS")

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
