#!/usr/bin/env python3
"""Checks the platform layer's module graph against its sources.

Every folder of src/platform is one module, declared in its CMakeLists.txt
with kwibo_platform_module(NAME [PUBLIC dep...] [PRIVATE dep...]) and listed
in src/platform/CMakeLists.txt. A dependency is another module (its folder
name) or an outside library target (a name with "::"). For each module the
check compares what its files #include with what it declares:

- every module or outside library a file includes is declared, and nothing
  is declared that no file includes;
- it is PUBLIC exactly when one of the module's headers includes it (users
  of the module then need it too), PRIVATE when only sources do;
- the declared graph has no cycle;
- no module depends on one that FORBIDDEN keeps it from, even indirectly.

The app (src/app) is built in layers, each one library declared in
src/app/CMakeLists.txt with kwibo_app_layer(NAME SOURCES entry... [PUBLIC
target...] [PRIVATE target...]) and listed, in the order they are built, in
KWIBO_APP_LAYERS. An entry is a folder ending in "/" or one class
(folder/Class); every file of src/app belongs to exactly one layer. The same
rules hold for a layer as for a module, its dependencies named by target
(kwibo_app_core, kwibo_platform_display, nlohmann_json::nlohmann_json), and
besides: no layer includes or depends on a layer built after it.

Headers in <...> that are not in OUTSIDE_HEADERS are taken for the C++ or
POSIX library and not checked. Exit status 0 when everything agrees, else 1
with one line per difference.
"""

import argparse
import re
import sys
from pathlib import Path

# Which outside target provides a header: an exact name, or a prefix ending
# in "/" for a folder of headers. Longest match wins.
OUTSIDE_HEADERS = {
    "SDL.h": "PkgConfig::SDL2",
    "SDL_": "PkgConfig::SDL2",
    "SDL_ttf.h": "PkgConfig::SDL2_TTF",
    "SDL_image.h": "PkgConfig::SDL2_IMAGE",
    "SDL_mixer.h": "Kwibo::SDL2MixerHeaders",
    "curl/": "Kwibo::CurlHeaders",
    "sodium.h": "PkgConfig::SODIUM",
    "sodium/": "PkgConfig::SODIUM",
    "png.h": "PkgConfig::PNG",
    "zlib.h": "ZLIB::ZLIB",
    "jpeglib.h": "PkgConfig::JPEG",
    "nlohmann/": "nlohmann_json::nlohmann_json",
    "openssl/": "OpenSSL::SSL",
    "httplib.h": "PkgConfig::HTTPLIB",
}

# Layers that must stay apart: the display list knows nothing of the
# command-mediator framework (stageview bridges the two).
FORBIDDEN = {
    "display": {"framework", "tween"},
}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
HEADER_SUFFIXES = {".h", ".hpp"}
KEYWORDS = {"PUBLIC", "PRIVATE"}

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
MODULE_CALL_RE = re.compile(r"\bkwibo_platform_module\s*\(([^)]*)\)", re.DOTALL)
LAYER_CALL_RE = re.compile(r"\bkwibo_app_layer\s*\(([^)]*)\)", re.DOTALL)
APP_TARGET_PREFIX = "kwibo_app_"
PLATFORM_TARGET_PREFIX = "kwibo_platform_"


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def outside_target(header):
    best = None
    for key, target in OUTSIDE_HEADERS.items():
        hit = header == key or (key.endswith(("/", "_")) and header.startswith(key))
        if hit and (best is None or len(key) > len(best[0])):
            best = (key, target)
    return best[1] if best else None


class Module:
    def __init__(self, name):
        self.name = name
        self.public = set()
        self.private = set()

    def declared(self):
        return self.public | self.private


def parse_module_call(text, where, problems):
    """The one kwibo_platform_module call of a module's CMakeLists.txt."""
    calls = MODULE_CALL_RE.findall(strip_cmake_comments(text))
    if len(calls) != 1:
        problems.append(f"{where}: expected one kwibo_platform_module(...) call, found {len(calls)}")
        return None
    tokens = calls[0].split()
    if not tokens or tokens[0] in KEYWORDS:
        problems.append(f"{where}: kwibo_platform_module needs the module name first")
        return None
    module = Module(tokens[0])
    section = None
    for token in tokens[1:]:
        if token in KEYWORDS:
            section = token
            continue
        if section is None:
            problems.append(f"{where}: dependency {token} comes before PUBLIC or PRIVATE")
            continue
        target = module.public if section == "PUBLIC" else module.private
        other = module.private if section == "PUBLIC" else module.public
        if token in target or token in other:
            problems.append(f"{where}: {token} is declared twice")
        target.add(token)
    return module


def compare_declaration(name, noun, module, used, problems):
    """Reports where what the files include differs from what is declared."""
    for dep, (in_header, files) in sorted(used.items()):
        want = "PUBLIC" if in_header else "PRIVATE"
        example = files[0]
        if dep not in module.declared():
            problems.append(f"{name}: {example} includes {dep} but the {noun} does not declare it ({want})")
        elif in_header and dep in module.private:
            header = next((f for f in files if Path(f).suffix in HEADER_SUFFIXES), example)
            problems.append(f"{name}: header {header} exposes {dep}, declared PRIVATE: make it PUBLIC")
        elif not in_header and dep in module.public:
            problems.append(f"{name}: {dep} is declared PUBLIC but no header includes it: make it PRIVATE")
    for dep in sorted(module.declared() - set(used)):
        problems.append(f"{name}: declares {dep} but no file includes it")


def included_dependencies(folder, own_name):
    """{dependency: (in_header, [files])} of the files of one folder tree."""
    found = {}
    for path in sorted(folder.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for kind, header in INCLUDE_RE.findall(text):
            if kind == '"':
                parts = header.split("/")
                if len(parts) < 3 or parts[0] != "platform":
                    continue
                dep = parts[1]
                if dep == own_name:
                    continue
            else:
                dep = outside_target(header)
                if dep is None:
                    continue
            in_header, files = found.get(dep, (False, []))
            found[dep] = (in_header or path.suffix in HEADER_SUFFIXES, files + [path.name])
    return found


def listed_modules(platform_dir, problems):
    """The module folders src/platform/CMakeLists.txt adds, in order."""
    listing = platform_dir / "CMakeLists.txt"
    if not listing.is_file():
        problems.append(f"{listing}: missing")
        return []
    match = re.search(r"set\s*\(\s*KWIBO_PLATFORM_MODULES\s+([^)]*)\)", strip_cmake_comments(listing.read_text()))
    if not match:
        problems.append(f"{listing}: no set(KWIBO_PLATFORM_MODULES ...) list")
        return []
    return match.group(1).split()


def find_cycle(modules):
    """One dependency cycle among modules as a list of names, or None."""
    state = {}
    stack = []

    def visit(name):
        state[name] = "open"
        stack.append(name)
        for dep in sorted(d for d in modules[name].declared() if d in modules):
            if state.get(dep) == "open":
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                cycle = visit(dep)
                if cycle:
                    return cycle
        stack.pop()
        state[name] = "done"
        return None

    for name in sorted(modules):
        if name not in state:
            cycle = visit(name)
            if cycle:
                return cycle
    return None


def check_platform(platform_dir, problems):
    modules = {}
    listed = listed_modules(platform_dir, problems)
    folders = sorted(p.name for p in platform_dir.iterdir() if p.is_dir())
    for name in sorted({n for n in listed if listed.count(n) > 1}):
        problems.append(f"platform: module {name} is listed twice")
    for name in listed:
        if name not in folders:
            problems.append(f"platform: module {name} is listed but has no folder")
    for name in folders:
        if name not in listed:
            problems.append(f"platform: folder {name} is not in the module list of src/platform/CMakeLists.txt")

    for name in folders:
        folder = platform_dir / name
        cmake = folder / "CMakeLists.txt"
        if not cmake.is_file():
            problems.append(f"{name}: no CMakeLists.txt")
            continue
        module = parse_module_call(cmake.read_text(), f"{name}/CMakeLists.txt", problems)
        if module is None:
            continue
        if module.name != name:
            problems.append(f"{name}/CMakeLists.txt: module is called {module.name}, not after its folder")
        modules[name] = module

    for name, module in sorted(modules.items()):
        for dep in sorted(module.declared()):
            if "::" not in dep and dep not in modules:
                problems.append(f"{name}: declares {dep}, which is no platform module")
        used = included_dependencies(platform_dir / name, name)
        compare_declaration(name, "module", module, used, problems)

    cycle = find_cycle(modules)
    if cycle:
        problems.append("platform: dependency cycle " + " -> ".join(cycle))
    else:
        for name, banned in sorted(FORBIDDEN.items()):
            if name not in modules:
                continue
            reached = reachable(modules, name)
            for dep in sorted(banned & reached):
                problems.append(f"{name}: depends on {dep}, which it must never reach")
    return modules


def reachable(modules, start):
    """Every module start depends on, directly or through others."""
    seen = set()
    todo = [start]
    while todo:
        for dep in modules[todo.pop()].declared():
            if dep in modules and dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


class Layer(Module):
    def __init__(self, name):
        super().__init__(name)
        self.folders = []
        self.classes = []


def parse_layer_call(call, where, problems):
    """One kwibo_app_layer(...) call's name, entries and dependencies."""
    tokens = call.split()
    if not tokens or tokens[0] in KEYWORDS | {"SOURCES"}:
        problems.append(f"{where}: kwibo_app_layer needs the layer name first")
        return None
    layer = Layer(tokens[0])
    section = None
    for token in tokens[1:]:
        if token in KEYWORDS | {"SOURCES"}:
            section = token
            continue
        if section is None:
            problems.append(f"{where}: {layer.name}: {token} comes before SOURCES, PUBLIC or PRIVATE")
            continue
        if section == "SOURCES":
            (layer.folders if token.endswith("/") else layer.classes).append(token)
            continue
        target = layer.public if section == "PUBLIC" else layer.private
        other = layer.private if section == "PUBLIC" else layer.public
        if token in target or token in other:
            problems.append(f"{where}: {layer.name}: {token} is declared twice")
        target.add(token)
    return layer


def layer_owners(layers, path):
    """The layers whose entries take path (relative to src/app, no suffix)."""
    folder = path.rpartition("/")[0]
    folder = folder + "/" if folder else ""
    return [layer.name for layer in layers.values() if path in layer.classes or (folder and folder in layer.folders)]


def app_dependencies(app_dir, files, layers, own_name, problems):
    """{target: (in_header, [files])} of the given files of one layer."""
    found = {}
    for path in files:
        text = path.read_text(encoding="utf-8", errors="replace")
        for kind, header in INCLUDE_RE.findall(text):
            if kind == '"':
                parts = header.split("/")
                if parts[0] == "platform" and len(parts) >= 3:
                    dep = PLATFORM_TARGET_PREFIX + parts[1]
                elif parts[0] == "app" and len(parts) >= 2:
                    owners = layer_owners(layers, str(Path(*parts[1:]).with_suffix("")))
                    if not owners:
                        problems.append(f"app {own_name}: {path.name} includes {header}, which belongs to no layer")
                        continue
                    if owners[0] == own_name:
                        continue
                    dep = APP_TARGET_PREFIX + owners[0]
                else:
                    continue
            else:
                dep = outside_target(header)
                if dep is None:
                    continue
            in_header, names = found.get(dep, (False, []))
            found[dep] = (in_header or path.suffix in HEADER_SUFFIXES, names + [path.name])
    return found


def check_app(app_dir, modules, problems):
    """The app's layers against their includes and their order; their count."""
    cmake = app_dir / "CMakeLists.txt"
    if not cmake.is_file():
        return 0
    text = strip_cmake_comments(cmake.read_text())
    match = re.search(r"set\s*\(\s*KWIBO_APP_LAYERS\s+([^)]*)\)", text)
    if not match:
        problems.append(f"{cmake}: no set(KWIBO_APP_LAYERS ...) list")
        return 0
    order = match.group(1).split()
    for name in sorted({n for n in order if order.count(n) > 1}):
        problems.append(f"app: layer {name} is listed twice")
    layers = {}
    for call in LAYER_CALL_RE.findall(text):
        layer = parse_layer_call(call, "app/CMakeLists.txt", problems)
        if layer is None:
            continue
        if layer.name in layers:
            problems.append(f"app: layer {layer.name} is declared twice")
        layers[layer.name] = layer
    for name in order:
        if name not in layers:
            problems.append(f"app: layer {name} is listed but has no kwibo_app_layer call")
    for name in sorted(layers):
        if name not in order:
            problems.append(f"app: layer {name} is not in KWIBO_APP_LAYERS")
    position = {name: index for index, name in enumerate(order)}

    # Every file in exactly one layer, every entry naming files.
    files = {name: [] for name in layers}
    sources = [p for p in sorted(app_dir.rglob("*")) if p.is_file() and p.suffix in SOURCE_SUFFIXES]
    for path in sources:
        relative = path.relative_to(app_dir).with_suffix("").as_posix()
        owners = layer_owners(layers, relative)
        if not owners:
            problems.append(f"app: {path.relative_to(app_dir)} belongs to no layer")
        elif len(owners) > 1:
            problems.append(f"app: {path.relative_to(app_dir)} is in layers {' and '.join(sorted(owners))}")
        else:
            files[owners[0]].append(path)
    for name, layer in sorted(layers.items()):
        for folder in layer.folders:
            if not (app_dir / folder).is_dir():
                problems.append(f"app {name}: no folder {folder}")
        for entry in layer.classes:
            # A settings header is written by the .cmake script of its name.
            if not any((app_dir / entry).with_suffix(s).is_file() for s in SOURCE_SUFFIXES | {".cmake"}):
                problems.append(f"app {name}: class {entry} has no files")

    for name, layer in sorted(layers.items()):
        label = f"app {name}"
        for dep in sorted(layer.declared()):
            if dep.startswith(APP_TARGET_PREFIX):
                other = dep.removeprefix(APP_TARGET_PREFIX)
                if other not in layers:
                    problems.append(f"{label}: declares {dep}, which is no app layer")
                elif other == name:
                    problems.append(f"{label}: declares itself")
                elif name in position and position.get(other, -1) > position[name]:
                    problems.append(f"{label}: depends on {dep}, which is built after it")
            elif dep.startswith(PLATFORM_TARGET_PREFIX):
                if dep.removeprefix(PLATFORM_TARGET_PREFIX) not in modules:
                    problems.append(f"{label}: declares {dep}, which is no platform module")
            elif "::" not in dep:
                problems.append(f"{label}: declares {dep}, which is no layer, platform module or outside target")
        used = app_dependencies(app_dir, files.get(name, []), layers, name, problems)
        for dep, (_, names) in sorted(used.items()):
            other = dep.removeprefix(APP_TARGET_PREFIX)
            if dep.startswith(APP_TARGET_PREFIX) and position.get(other, -1) > position.get(name, len(order)):
                problems.append(f"{label}: {names[0]} includes layer {other}, which is built after it")
                if dep not in layer.declared():
                    del used[dep]
        compare_declaration(label, "layer", layer, used, problems)

    graph = {name: Module(name) for name in layers}
    for name, layer in layers.items():
        graph[name].public = {d.removeprefix(APP_TARGET_PREFIX) for d in layer.declared()
                              if d.startswith(APP_TARGET_PREFIX)}
    cycle = find_cycle(graph)
    if cycle:
        problems.append("app: dependency cycle " + " -> ".join(cycle))
    return len(layers)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=Path(__file__).resolve().parent.parent, type=Path,
                        help="the source tree (default: this script's repository)")
    args = parser.parse_args(argv)
    problems = []
    modules = check_platform(args.root / "src" / "platform", problems)
    layers = check_app(args.root / "src" / "app", modules, problems)
    for problem in problems:
        print(f"check_deps: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"check_deps: {len(modules)} platform modules and {layers} app layers agree with their includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
