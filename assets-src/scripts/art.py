#!/usr/bin/env python3
"""Turns the SVG art into the app's scale folders.

plan    read the manifest, check every source, write one parameter file per
        texture or atlas (rewritten only when it changes, so the build reruns
        only what changed) and a CMake file listing the build rules.
render  rasterise one texture or atlas at every scale.
sheet   draw every 2x texture with its name on one contact sheet.
"""

import argparse
import base64
import copy
import json
import math
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)

# Regions of an atlas sit this many pixels apart, at every scale.
ATLAS_PADDING = 1
FONT = "Comfortaa, 'DejaVu Sans', sans-serif"


def fail(message):
    sys.exit("art: error: " + message)


def scale_dir(scale):
    return "%gx" % scale


def scaled(points, scale):
    # Half points round up; every 1x size we ship is even, so 1.5x stays exact.
    return int(math.floor(points * scale + 0.5))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        fail("missing file " + path)
    except json.JSONDecodeError as e:
        fail("%s: %s" % (path, e))


# ---------------------------------------------------------------- plan


def expand_market(value, market, texts):
    """Fills "{m}" and "{m:KEY}" in names and variables for one market."""
    if isinstance(value, dict):
        return {expand_market(k, market, texts): expand_market(v, market, texts) for k, v in value.items()}
    if isinstance(value, list):
        return [expand_market(v, market, texts) for v in value]
    if not isinstance(value, str):
        return value

    def lookup(match):
        key = match.group(1)
        if key not in texts:
            fail("market %s has no text %s" % (market, key))
        return texts[key]

    return re.sub(r"\{m:([A-Z0-9_]+)\}", lookup, value).replace("{m}", market)


def expand(entries, markets, market_texts):
    out = {}
    for name, entry in entries.items():
        variants = [(name, entry)]
        if "{m}" in name:
            variants = [(name.replace("{m}", m), expand_market(entry, m, market_texts[m])) for m in markets]
        for real_name, real_entry in variants:
            if real_name in out:
                fail("name %s given twice" % real_name)
            out[real_name] = real_entry
    return out


def check_source(art_dir, entry, label):
    source = os.path.join(art_dir, entry["source"])
    if not os.path.isfile(source):
        fail("%s: source %s is missing" % (label, source))
    w, h = entry["size"]
    if w <= 0 or h <= 0:
        fail("%s: empty size" % label)
    return source


def plan(args):
    manifest = load_json(args.manifest)
    market_texts = load_json(args.markets)
    markets = manifest["markets"]
    for m in markets:
        if m not in market_texts:
            fail("no texts for market " + m)
    scales = manifest["scales"]
    assets = os.path.join(args.app_dir, "assets")
    rules = []
    sheet_items = []
    for folder, content in manifest["folders"].items():
        textures = expand(content.get("textures", {}), markets, market_texts)
        atlases = expand(content.get("atlases", {}), markets, market_texts)
        for name in textures:
            if name in atlases:
                fail("%s/%s is both a texture and an atlas" % (folder, name))
        for name, entry in textures.items():
            label = "%s/%s" % (folder, name)
            source = check_source(args.art_dir, entry, label)
            outputs = {str(s): os.path.join(assets, folder, scale_dir(s), name + ".png") for s in scales}
            params = {
                "kind": "texture",
                "label": label,
                "size": entry["size"],
                "source": source,
                "vars": entry.get("vars", {}),
                "outputs": outputs,
            }
            rules.append((label, params, list(outputs.values()), [source]))
            sheet_items.append({"folder": folder, "name": name, "png": outputs["2"], "grid": entry.get("grid"),
                                "preview": entry.get("preview"), "backdrop": entry.get("backdrop")})
        for name, entry in atlases.items():
            label = "%s/%s" % (folder, name)
            regions = expand(entry["regions"], markets, market_texts)
            region_params = []
            sources = []
            for region, region_entry in regions.items():
                source = check_source(args.art_dir, region_entry, "%s:%s" % (label, region))
                sources.append(source)
                region_params.append(
                    {"name": region, "size": region_entry["size"], "source": source, "vars": region_entry.get("vars", {})})
            outputs = {}
            for s in scales:
                base = os.path.join(assets, folder, scale_dir(s), name)
                outputs[str(s)] = {"png": base + ".png", "json": base + ".atlas.json"}
            params = {"kind": "atlas", "label": label, "name": name, "regions": region_params, "outputs": outputs}
            files = [f for o in outputs.values() for f in (o["png"], o["json"])]
            rules.append((label, params, files, sorted(set(sources))))
            sheet_items.append({"folder": folder, "name": name, "png": outputs["2"]["png"], "atlas": outputs["2"]["json"],
                                "backdrops": {r: regions[r].get("backdrop") for r in regions}})

    lines = ["# Written by art.py plan; do not edit."]
    for label, params, outputs, sources in rules:
        params_file = os.path.join(args.out_dir, "params", label + ".json")
        write_if_changed(params_file, json.dumps(params, indent=1, ensure_ascii=False, sort_keys=True) + "\n")
        lines.append("kwibo_art_rule(\"%s\" \"%s\"\n  OUTPUTS %s\n  SOURCES %s)" %
                     (label, params_file, " ".join('"%s"' % o for o in outputs),
                      " ".join('"%s"' % s for s in sources)))
    splash = manifest["splash"]
    folder, name = splash["from"]
    for s in scales:
        logo = os.path.join(assets, folder, scale_dir(s), name + ".png")
        target = os.path.join(args.app_dir, "data", "splash", splash["files"][str(s)])
        lines.append('kwibo_art_copy("%s" "%s")' % (logo, target))
    sheet = {"items": sheet_items}
    write_if_changed(os.path.join(args.out_dir, "sheet.json"), json.dumps(sheet, indent=1) + "\n")
    lines.append('set(KWIBO_ART_SHEET_INPUTS %s)' % " ".join('"%s"' % i["png"] for i in sheet_items))
    write_if_changed(args.cmake_out, "\n".join(lines) + "\n")


# ---------------------------------------------------------------- render


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def wrap_lines(text, chars):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > chars:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    if line:
        lines.append(line)
    return lines


def fill_template(text, variables, label):
    def value(v):
        if isinstance(v, dict):
            lines = wrap_lines(v["wrap"], v["chars"])
            return "".join('<tspan x="%s" dy="%s">%s</tspan>' % (v["x"], 0 if i == 0 else v["dy"], xml_escape(line))
                           for i, line in enumerate(lines))
        return xml_escape(str(v))

    for key, v in variables.items():
        text = text.replace("{{%s}}" % key, value(v))
    text = text.replace("{{FONT}}", FONT)
    left = re.findall(r"\{\{([A-Z0-9_]+)\}\}", text)
    if left:
        fail("%s: no value for %s" % (label, ", ".join(sorted(set(left)))))
    return text


def load_svg(source, size, variables, label):
    with open(source, encoding="utf-8") as f:
        text = fill_template(f.read(), variables, label)
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        fail("%s: %s: %s" % (label, source, e))
    if root.tag != "{%s}svg" % SVG_NS:
        fail("%s: %s is not an SVG document" % (label, source))
    w, h = size
    box = [float(v) for v in root.get("viewBox", "").replace(",", " ").split()]
    if box != [0, 0, w, h]:
        fail("%s: %s has viewBox %s, the manifest says 0 0 %d %d" % (label, source, root.get("viewBox"), w, h))
    return root


def rasterise(rsvg, svg_text, width, height, png, work):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    os.makedirs(os.path.dirname(work), exist_ok=True)
    with open(work, "w", encoding="utf-8") as f:
        f.write(svg_text)
    tmp = png + ".tmp"
    result = subprocess.run([rsvg, "--width", str(width), "--height", str(height), "--format", "png", "--output", tmp,
                             work], capture_output=True, text=True)
    if result.returncode != 0:
        fail("rsvg-convert failed on %s: %s" % (work, result.stderr.strip()))
    got = png_size(tmp)
    if got != (width, height):
        fail("%s came out %dx%d, wanted %dx%d" % (png, got[0], got[1], width, height))
    os.replace(tmp, png)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(path + " is not a PNG")
    return struct.unpack(">II", head[16:24])


def prefix_ids(root, prefix):
    """Keeps the ids of regions that share one atlas document apart."""
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    if not ids:
        return
    pattern = re.compile(r"#(%s)\b" % "|".join(re.escape(i) for i in sorted(ids, key=len, reverse=True)))
    for el in root.iter():
        for key, val in list(el.attrib.items()):
            if key == "id":
                el.set(key, prefix + val)
            elif "#" in val:
                el.set(key, pattern.sub(lambda m: "#" + prefix + m.group(1), val))
        if el.text and "#" in el.text and el.tag.endswith("style"):
            el.text = pattern.sub(lambda m: "#" + prefix + m.group(1), el.text)


def render_texture(params, rsvg, work_dir):
    w, h = params["size"]
    root = load_svg(params["source"], params["size"], params["vars"], params["label"])
    text = ET.tostring(root, encoding="unicode")
    for scale, png in params["outputs"].items():
        s = float(scale)
        work = os.path.join(work_dir, params["label"] + "@" + scale_dir(s) + ".svg")
        rasterise(rsvg, text, scaled(w, s), scaled(h, s), png, work)


def pack(sizes):
    """Shelf packing in pixels: rows of regions, widest rows first."""
    total = sum(w * h for w, h in sizes)
    limit = max(max(w for w, _ in sizes), int(math.sqrt(total) * 1.2))
    x = y = row = width = 0
    places = []
    for w, h in sizes:
        if x and x + w > limit:
            y += row + ATLAS_PADDING
            x = row = 0
        places.append((x, y))
        x += w + ATLAS_PADDING
        row = max(row, h)
        width = max(width, x - ATLAS_PADDING)
    return places, width, y + row


def render_atlas(params, rsvg, work_dir):
    regions = params["regions"]
    roots = [load_svg(r["source"], r["size"], r["vars"], "%s:%s" % (params["label"], r["name"])) for r in regions]
    for scale, out in params["outputs"].items():
        s = float(scale)
        sizes = [(scaled(r["size"][0], s), scaled(r["size"][1], s)) for r in regions]
        places, width, height = pack(sizes)
        atlas = ET.Element("{%s}svg" % SVG_NS, {"width": str(width), "height": str(height),
                                                "viewBox": "0 0 %d %d" % (width, height)})
        descriptor = {"image": os.path.basename(out["png"]), "regions": {}}
        for region, root, (pw, ph), (px, py) in zip(regions, roots, sizes, places):
            nested = copy.deepcopy(root)
            prefix_ids(nested, region["name"] + "__")
            nested.set("x", str(px))
            nested.set("y", str(py))
            nested.set("width", str(pw))
            nested.set("height", str(ph))
            nested.set("preserveAspectRatio", "none")
            atlas.append(nested)
            descriptor["regions"][region["name"]] = {"x": px, "y": py, "w": pw, "h": ph}
        work = os.path.join(work_dir, params["label"] + "@" + scale_dir(s) + ".svg")
        rasterise(rsvg, ET.tostring(atlas, encoding="unicode"), width, height, out["png"], work)
        write_if_changed(out["json"], json.dumps(descriptor, indent=2) + "\n")


def render(args):
    params = load_json(args.params)
    if params["kind"] == "texture":
        render_texture(params, args.rsvg, args.work_dir)
    else:
        render_atlas(params, args.rsvg, args.work_dir)


# ---------------------------------------------------------------- sheet


def nine_slice(ref, w, h, grid, tw, th, scale):
    """SVG for a texture stretched the way the app stretches a nine-slice."""
    gx, gy, gw, gh = (v * scale for v in grid)
    cols = [(0, gx, 0, gx), (gx, gx + gw, gx, tw - (w - gx - gw)), (gx + gw, w, tw - (w - gx - gw), tw)]
    rows = [(0, gy, 0, gy), (gy, gy + gh, gy, th - (h - gy - gh)), (gy + gh, h, th - (h - gy - gh), th)]
    out = []
    for sx0, sx1, dx0, dx1 in cols:
        for sy0, sy1, dy0, dy1 in rows:
            if sx1 <= sx0 or sy1 <= sy0 or dx1 <= dx0 or dy1 <= dy0:
                continue
            out.append('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g" preserveAspectRatio="none">'
                       '<use href="#%s"/></svg>' % (dx0, dy0, dx1 - dx0, dy1 - dy0, sx0, sy0, sx1 - sx0, sy1 - sy0, ref))
    return "".join(out)


def sheet(args):
    items = load_json(args.sheet)["items"]
    margin, gap, label_h, max_row = 24, 28, 34, 1800
    defs, parts = [], []
    x, y, row, width = margin, margin + 30, 0, 0
    folder = None
    for index, item in enumerate(items):
        if not os.path.isfile(item["png"]):
            fail("missing " + item["png"])
        w, h = png_size(item["png"])
        with open(item["png"], "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        ref = "tex%d" % index
        defs.append('<image id="%s" width="%d" height="%d" href="data:image/png;base64,%s"/>' % (ref, w, h, data))
        preview = None
        if item.get("grid") and item.get("preview"):
            preview = [v * 2 for v in item["preview"]]
        cell_w = max(w + (preview[0] + 16 if preview else 0), len(item["name"]) * 8 + 8, 90)
        cell_h = max(h, preview[1] if preview else 0)
        if item["folder"] != folder:
            folder = item["folder"]
            if x > margin or row:
                y += row + label_h + gap
            x, row = margin, 0
            parts.append('<text x="%d" y="%d" font-size="20" font-weight="bold" fill="#3C686B">assets/%s</text>' %
                         (margin, y + 6, xml_escape(folder)))
            parts.append('<rect x="%d" y="%d" width="%d" height="2" fill="#B4B2AF"/>' % (margin, y + 14, max_row - margin))
            y += 30
        elif x > margin and x + cell_w > max_row:
            x, y, row = margin, y + row + label_h + gap, 0
        backdrop = item.get("backdrop")
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" stroke="#B4B2AF"/>' %
                     (x - 1, y - 1, w + 2, h + 2, backdrop or "url(#checker)"))
        for rname, colour in (item.get("backdrops") or {}).items():
            if colour:
                r = load_json(item["atlas"])["regions"][rname]
                parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' %
                             (x + r["x"], y + r["y"], r["w"], r["h"], colour))
        parts.append('<use x="%d" y="%d" href="#%s"/>' % (x, y, ref))
        if item.get("grid"):
            gx, gy, gw, gh = (v * 2 for v in item["grid"])
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#E0306A" '
                         'stroke-dasharray="2 2" stroke-width="0.8"/>' % (x + gx, y + gy, max(gw, 0.5), max(gh, 0.5)))
        if preview:
            px = x + w + 16
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' %
                         (px, y, preview[0], preview[1], backdrop or "url(#checker)"))
            parts.append('<g transform="translate(%d %d)">%s</g>' %
                         (px, y, nine_slice(ref, w, h, item["grid"], preview[0], preview[1], 2)))
        if item.get("atlas"):
            for rname, r in load_json(item["atlas"])["regions"].items():
                parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#E0306A" '
                             'stroke-width="2"/>' % (x + r["x"], y + r["y"], r["w"], r["h"]))
                parts.append('<text x="%d" y="%d" font-size="22" fill="#E0306A">%s</text>' %
                             (x + r["x"] + 8, y + r["y"] + 26, xml_escape(rname)))
        caption = "%d x %d px" % (w, h)
        if item.get("grid"):
            caption += ", grid %s" % ",".join(str(v) for v in item["grid"])
        parts.append('<text x="%d" y="%d" font-size="14" font-weight="bold" fill="#193335">%s</text>' %
                     (x, y + cell_h + 18, xml_escape(item["name"])))
        parts.append('<text x="%d" y="%d" font-size="12" fill="#6E6E6E">%s</text>' % (x, y + cell_h + 33, caption))
        x += cell_w + gap
        row = max(row, cell_h)
        width = max(width, x)
    height = y + row + label_h + margin
    width = max(width, max_row)
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="%s">' % (width, height, width, height, FONT),
           '<defs><pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#FFFFFF"/><rect width="8" height="8" fill="#DCDCDC"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#DCDCDC"/></pattern>%s</defs>' % "".join(defs),
           '<rect width="100%" height="100%" fill="#F3F3F3"/>',
           '<text x="%d" y="%d" font-size="24" font-weight="bold" fill="#193335">Kwibo art at 2x. Dashed: the '
           'stretchable centre of a nine-slice, shown stretched beside it. Framed: atlas regions.</text>' %
           (margin, margin + 8)]
    svg.extend(parts)
    svg.append("</svg>")
    work = os.path.join(os.path.dirname(args.sheet), "contact-sheet.svg")
    rasterise(args.rsvg, "\n".join(svg), width, height, args.out, work)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("plan")
    p.add_argument("--manifest", required=True)
    p.add_argument("--markets", required=True)
    p.add_argument("--art-dir", required=True)
    p.add_argument("--app-dir", required=True)
    p.add_argument("--out-dir", required=True)
    p.add_argument("--cmake-out", required=True)
    r = sub.add_parser("render")
    r.add_argument("--params", required=True)
    r.add_argument("--rsvg", required=True)
    r.add_argument("--work-dir", required=True)
    s = sub.add_parser("sheet")
    s.add_argument("--sheet", required=True)
    s.add_argument("--rsvg", required=True)
    s.add_argument("--out", required=True)
    args = parser.parse_args()
    {"plan": plan, "render": render, "sheet": sheet}[args.command](args)


if __name__ == "__main__":
    main()
