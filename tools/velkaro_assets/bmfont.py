"""Bitmap font: glyphs rendered with Pillow from a Debian font, written as a
text .fnt with one page.  Metrics are in hd pixels; the engine divides them by
the content scale."""

from PIL import Image, ImageDraw, ImageFont

from .atlas import pack


def build(font_path, size, outline, fill, stroke, shadow, chars, face, page_name):
    font = ImageFont.truetype(font_path, size)
    ascent, descent = font.getmetrics()
    pad = outline + shadow
    line_height = ascent + descent + 2 * outline
    glyphs = []
    metrics = {}
    for ch in chars:
        code = ord(ch)
        advance = int(round(font.getlength(ch))) + outline
        bbox = font.getbbox(ch, stroke_width=outline) if ch != " " else None
        if not bbox or bbox[2] <= bbox[0]:
            metrics[code] = (None, 0, 0, advance)
            continue
        x0, y0, x1, y1 = bbox
        w = x1 - x0 + 2 * pad
        h = y1 - y0 + 2 * pad
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        ox, oy = pad - x0, pad - y0
        if shadow:
            d.text((ox + shadow, oy + shadow), ch, font=font, fill=stroke + (110,),
                   stroke_width=outline, stroke_fill=stroke + (110,))
        d.text((ox, oy), ch, font=font, fill=fill + (255,), stroke_width=outline,
               stroke_fill=stroke + (255,))
        name = f"{code:05d}"
        glyphs.append((name, img))
        # Offsets are from the pen position and the top of the line.
        metrics[code] = (name, x0 - pad + outline, y0 - pad + outline, advance)
    # Untrimmed: the glyph offsets above count the padding.
    tex, rects = pack(glyphs, limit=1024, trimmed=False)
    lines = [
        f'info face="{face}" size={size} bold=1 italic=0 charset="" unicode=1 '
        f"stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline={outline}",
        f"common lineHeight={line_height} base={ascent + outline} "
        f"scaleW={tex.width} scaleH={tex.height} pages=1 packed=0",
        f'page id=0 file="{page_name}"',
        f"chars count={len(metrics)}",
    ]
    for code in sorted(metrics):
        name, xo, yo, adv = metrics[code]
        x, y, w, h = rects[name][:4] if name else (0, 0, 0, 0)
        lines.append(
            f"char id={code} x={x} y={y} width={w} height={h} xoffset={xo} "
            f"yoffset={yo} xadvance={adv} page=0 chnl=15"
        )
    return "\n".join(lines) + "\n", tex
