"""Deterministic atlas packing, the atlas plist writer and the texture PNG.

Frames are trimmed to their visible pixels and packed with a MaxRects
best-short-side-fit packer, never rotated, with a fixed gap between frames.
The texture is the smallest candidate size that holds every frame, so start-up
decodes as few pixels as possible.
"""

import struct
import zlib

from PIL import Image

from .plist import plist_document, xml_escape

GAP = 2


class _MaxRects:
    def __init__(self, w, h):
        self.free = [(0, 0, w, h)]

    def insert(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                short = min(fw - w, fh - h)
                long_ = max(fw - w, fh - h)
                key = (short, long_, fy, fx)
                if best is None or key < best[0]:
                    best = (key, fx, fy)
        if best is None:
            return None
        _, x, y = best
        self._split(x, y, w, h)
        return x, y

    def _split(self, x, y, w, h):
        out = []
        for fx, fy, fw, fh in self.free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                out.append((fx, fy, fw, fh))
                continue
            if x > fx:
                out.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                out.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                out.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                out.append((fx, y + h, fw, fy + fh - y - h))
        # Drop rectangles contained in others, keeping a stable order.
        out = sorted(set(out), key=lambda r: (r[1], r[0], r[2], r[3]))
        kept = []
        for i, a in enumerate(out):
            contained = False
            for j, b in enumerate(out):
                if i != j and b[0] <= a[0] and b[1] <= a[1] and \
                        a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]:
                    if a != b or j < i:
                        contained = True
                        break
            if not contained:
                kept.append(a)
        self.free = kept


def _try_pack(frames, w, h, gap=GAP):
    packer = _MaxRects(w, h)
    places = {}
    for name, img in frames:
        spot = packer.insert(img.width + gap, img.height + gap)
        if spot is None:
            return None
        places[name] = spot
    return places


def _candidates(limit):
    sizes = []
    for w in range(256, limit + 1, 64):
        for h in range(256, limit + 1, 64):
            sizes.append((w * h, max(w, h), w, h))
    return sorted(sizes)


def trim(img):
    """The visible part of a picture and where it sat: (image, left, top).

    Only fully transparent rows and columns go, less one kept on each side:
    a sprite drawn scaled with linear filtering blends its edge pixels into
    that transparent border, so the frame still draws as the whole picture
    did instead of ending in a hard cut."""
    box = img.getchannel("A").getbbox()
    if box is None:
        return img, 0, 0
    box = (max(box[0] - 1, 0), max(box[1] - 1, 0),
           min(box[2] + 1, img.width), min(box[3] + 1, img.height))
    if box == (0, 0, img.width, img.height):
        return img, 0, 0
    return img.crop(box), box[0], box[1]


def pack(frames, limit=2048, fixed=None, trimmed=True):
    """frames: list of (name, image).  Returns (texture image, {name: placement}),
    a placement being (x, y, w, h) in the texture, then (left, top, width,
    height): the packed part's corner in the untrimmed picture and that
    picture's size.

    A fixed size holding a single frame packs it untrimmed and without a gap:
    the ground texture repeats, so it must be exactly one tile."""
    sources = {name: img.size for name, img in frames}
    if fixed or not trimmed:
        cut = {name: (img, 0, 0) for name, img in frames}
    else:
        cut = {name: trim(img) for name, img in frames}
    order = sorted(((name, cut[name][0]) for name, _ in frames),
                   key=lambda f: (-f[1].height, -f[1].width, f[0]))
    if fixed:
        places = _try_pack(order, *fixed, gap=0 if len(order) == 1 else GAP)
        size = fixed
    else:
        area = sum((i.width + GAP) * (i.height + GAP) for _, i in order)
        widest = max(i.width for _, i in order) + GAP
        tallest = max(i.height for _, i in order) + GAP
        places = None
        for a, _, w, h in _candidates(limit):
            if a < area or w < widest or h < tallest:
                continue
            places = _try_pack(order, w, h)
            if places:
                size = (w, h)
                break
    if not places:
        raise SystemExit("atlas does not fit into %d x %d" % (limit, limit))
    tex = Image.new("RGBA", size, (0, 0, 0, 0))
    rects = {}
    for name, img in order:
        x, y = places[name]
        tex.paste(img, (x, y))
        _, left, top = cut[name]
        opaque = img.getchannel("A").getextrema()[0] == 255
        rects[name] = (x, y, img.width, img.height, left, top) + sources[name] + (opaque,)
    return tex, rects


def texture_png(img):
    """The texture as PNG bytes, every row unfiltered.

    Flat art compresses better unfiltered than with the encoder's per-row
    filters (long runs of equal pixels), and inflating without undoing filters
    decodes about three times faster: start-up waits on these decodes. A
    texture without transparent pixels is written without alpha, which tells
    the game to draw it without blending."""
    rgba = img.convert("RGBA")
    opaque = rgba.getchannel("A").getextrema()[0] == 255
    pixels = rgba.convert("RGB") if opaque else rgba
    stride = pixels.width * (3 if opaque else 4)
    raw = pixels.tobytes()
    rows = b"".join(b"\0" + raw[y * stride:(y + 1) * stride] for y in range(pixels.height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", rgba.width, rgba.height, 8, 2 if opaque else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def _num(v):
    return f"{v:g}"


def plist_text(texture_name, size, rects):
    """The atlas plist: frames in texture pixels, format 2; a trimmed frame's
    offset and source rect say where its pixels sit in the untrimmed picture.
    A frame without transparent pixels says so ("opaque"): the game draws it
    without blending."""
    lines = ["<dict>", "<key>frames</key>", "<dict>"]
    for name in sorted(rects):
        x, y, w, h, left, top, sw, sh, opaque = rects[name]
        # The packed part's centre relative to the picture's, y up.
        ox = left + w / 2 - sw / 2
        oy = sh / 2 - (top + h / 2)
        lines += [
            f"<key>{xml_escape(name)}</key>",
            "<dict>",
            "<key>frame</key>",
            f"<string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
            "<key>offset</key>",
            f"<string>{{{_num(ox)},{_num(oy)}}}</string>",
        ] + (["<key>opaque</key>", "<true/>"] if opaque else []) + [
            "<key>rotated</key>",
            "<false/>",
            "<key>sourceColorRect</key>",
            f"<string>{{{{{left},{top}}},{{{w},{h}}}}}</string>",
            "<key>sourceSize</key>",
            f"<string>{{{sw},{sh}}}</string>",
            "</dict>",
        ]
    lines += [
        "</dict>",
        "<key>metadata</key>",
        "<dict>",
        "<key>format</key>",
        "<integer>2</integer>",
        "<key>size</key>",
        f"<string>{{{size[0]},{size[1]}}}</string>",
        "<key>textureFileName</key>",
        f"<string>{xml_escape(texture_name)}</string>",
        "</dict>",
        "</dict>",
    ]
    return plist_document("\n".join(lines))
