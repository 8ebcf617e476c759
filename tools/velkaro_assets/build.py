"""Builds everything in assets/hd from the sources in art/.

Usage: tools/build-assets [--only NAME,NAME] [--out DIR]

The output is deterministic: pictures are rendered by rsvg-convert, atlases
packed in a fixed order, PNGs written without metadata, sounds synthesised
from fixed seeds.
"""

import argparse
import concurrent.futures
import hashlib
import io
import os
import struct
import sys
import zlib

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ART = os.path.join(ROOT, "art")
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, ART)

from velkaro_assets import atlas, bmfont, svg  # noqa: E402

# A ground tile's atlas holds that tile alone: the game repeats the whole
# texture, so a world's ground is an atlas of its own.
GROUND_ATLASES = ["platforms", "platforms-desert", "platforms-snow", "platforms-moon"]
ATLASES = ["Buttons", "Scene-1", "Scene"] + GROUND_ATLASES
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def save_png(img, path, chunks=()):
    """PNG without text or time chunks, so builds compare byte for byte;
    chunks, (type, data) pairs, go right after the header."""
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=True)
    data = buf.getvalue()
    ihdr_end = 8 + 8 + 13 + 4
    extra = b"".join(struct.pack(">I", len(body)) + kind + body
                     + struct.pack(">I", zlib.crc32(kind + body)) for kind, body in chunks)
    write_if_changed(path, data[:ihdr_end] + extra + data[ihdr_end:])


def save_picture(img, path):
    """A picture file the game loads on its own, costing as few pixels as it can.

    A picture without transparent pixels is written without alpha, so the
    game draws it without blending. Otherwise its fully transparent rows and
    columns are trimmed; the chunks vpAg (the whole picture's size) and oFFs
    (where the kept pixels start), both in pixels, tell the game where the
    rest sits, so it is drawn exactly where the whole picture was."""
    if img.getchannel("A").getextrema()[0] == 255:
        save_png(img.convert("RGB"), path)
        return
    kept, left, top = atlas.trim(img)
    if kept.size == img.size:
        save_png(img, path)
        return
    save_png(kept, path, [(b"vpAg", struct.pack(">IIB", img.width, img.height, 0)),
                          (b"oFFs", struct.pack(">iiB", left, top, 0))])


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def render_all(pics):
    def one(p):
        img = svg.render(svg.document(p.w, p.h, p.body, p.defs, p.centred))
        want = (int(round(p.w * svg.SCALE)), int(round(p.h * svg.SCALE)))
        if img.size != want:
            raise SystemExit(f"{p.name}: rendered {img.size}, expected {want}")
        return img

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as ex:
        images = list(ex.map(one, pics))
    return dict(zip((p.name for p in pics), images))


def contact_sheet(sections, path, sounds=()):
    """Every atlas frame on a checkerboard with its name, atlas by atlas, then
    the list of sounds with their lengths."""
    font = ImageFont.truetype(LABEL_FONT, 15)
    head = ImageFont.truetype(LABEL_FONT, 26)
    cell, cols, pad = 190, 9, 10
    blocks = []
    for title, frames in sections:
        rows = (len(frames) + cols - 1) // cols
        blocks.append((title, frames, rows))
    width = cols * cell + 2 * pad
    sound_cols, sound_row = 3, 26
    sound_rows = (len(sounds) + sound_cols - 1) // sound_cols
    height = sum(46 + rows * (cell + 22) for _, _, rows in blocks) + pad
    if sounds:
        height += 46 + sound_rows * sound_row + pad
    sheet = Image.new("RGB", (width, height), (40, 43, 58))
    d = ImageDraw.Draw(sheet)
    y = pad
    tile = Image.new("RGB", (cell - 8, cell - 8), (200, 200, 200))
    td = ImageDraw.Draw(tile)
    for ty in range(0, cell, 12):
        for tx in range(0, cell, 12):
            if (tx // 12 + ty // 12) % 2:
                td.rectangle([tx, ty, tx + 11, ty + 11], fill=(232, 232, 232))
    for title, frames, rows in blocks:
        d.text((pad, y + 8), title, font=head, fill=(255, 255, 255))
        y += 46
        for i, (name, img) in enumerate(frames):
            cx = pad + (i % cols) * cell
            cy = y + (i // cols) * (cell + 22)
            sheet.paste(tile, (cx + 4, cy + 4))
            thumb = img.copy()
            thumb.thumbnail((cell - 12, cell - 12))
            ox = cx + (cell - thumb.width) // 2
            oy = cy + (cell - thumb.height) // 2
            sheet.paste(thumb, (ox, oy), thumb)
            label = name if len(name) <= 24 else name[:23] + "…"
            label = f"{label}"
            d.text((cx + 4, cy + cell - 2), label, font=font, fill=(255, 255, 255))
            d.text((cx + cell - 4, cy + 6), f"{img.width}x{img.height}", font=font,
                   fill=(60, 60, 60), anchor="ra")
        y += rows * (cell + 22)
    if sounds:
        d.text((pad, y + 8), "sounds", font=head, fill=(255, 255, 255))
        y += 46
        col_width = (width - 2 * pad) // sound_cols
        for i, line in enumerate(sounds):
            d.text((pad + (i % sound_cols) * col_width, y + (i // sound_cols) * sound_row), line,
                   font=font, fill=(255, 255, 255))
    # A palette image keeps the committed sheet small; it is only for looking at.
    save_png(sheet.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE), path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "hd"))
    ap.add_argument("--sheet", default=os.path.join(ART, "contact-sheet.png"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    import backgrounds
    import buttons
    import font
    import level
    import pickups
    import ramps
    import screens
    import sounds
    import vehicles
    import worlds

    pics = []
    for mod in (vehicles, ramps, pickups, buttons, screens, backgrounds, worlds):
        pics += mod.pictures()
    names = [p.name for p in pics]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        raise SystemExit("pictures named twice: " + ", ".join(dupes))
    images = render_all(pics)

    produced = []
    sections = []
    for name in ATLASES:
        frames = [(p.name, images[p.name]) for p in pics if p.dest == name]
        fixed = frames[0][1].size if name in GROUND_ATLASES else None
        tex, rects = atlas.pack(frames, fixed=fixed)
        write_if_changed(os.path.join(args.out, name + ".png"), atlas.texture_png(tex))
        write_if_changed(os.path.join(args.out, name + ".plist"),
                         atlas.plist_text(name + ".png", tex.size, rects))
        produced.append(f"atlas {name}.plist {name}.png {tex.width}x{tex.height}")
        produced += [f"frame {name}.plist {n}" for n in sorted(rects)]
        sections.append((f"{name}.plist  ({tex.width} x {tex.height})",
                         sorted(frames, key=lambda f: f[0].lower())))
    for p in pics:
        if p.dest == "file":
            save_picture(images[p.name], os.path.join(args.out, p.name))
            produced.append(f"file {p.name}")

    fnt, page = bmfont.build(**font.SETTINGS)
    write_if_changed(os.path.join(args.out, "MainFont.fnt"), fnt)
    save_png(page, os.path.join(args.out, font.SETTINGS["page_name"]))
    produced += ["file MainFont.fnt", "file " + font.SETTINGS["page_name"]]

    write_if_changed(os.path.join(args.out, "Ramp.plist"), ramps.shape_plist())
    write_if_changed(os.path.join(args.out, "Velkaro1.svg"), level.document())
    produced += ["file Ramp.plist", "file Velkaro1.svg"]

    with concurrent.futures.ProcessPoolExecutor() as ex:
        clips = list(ex.map(sounds.render, sorted(sounds.RECIPES)))
    sound_lines = []
    for name, (data, seconds) in zip(sorted(sounds.RECIPES), clips):
        write_if_changed(os.path.join(args.out, name), data)
        produced.append(f"file {name}")
        sound_lines.append(f"{sounds.describe(name)}  {seconds:.2f} s")

    files = [(p.name, images[p.name]) for p in pics if p.dest == "file"]
    contact_sheet(sections + [("standalone pictures", files)], args.sheet, sound_lines)
    manifest = "\n".join(sorted(produced)) + "\n"
    write_if_changed(os.path.join(ROOT, "tools", "asset-manifest.txt"), manifest)
    digest = hashlib.sha256()
    for fn in sorted(os.listdir(args.out)):
        with open(os.path.join(args.out, fn), "rb") as f:
            digest.update(fn.encode() + b"\0" + f.read())
    print(f"assets: {len(os.listdir(args.out))} files in {args.out}, sha256 {digest.hexdigest()[:16]}")


if __name__ == "__main__":
    main()
