"""Settings of the bitmap font "MainFont.fnt": DejaVu Sans Bold, white with a
navy outline, sized for the hd art (pixels; the game shows it at half)."""

SETTINGS = dict(
    font_path="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    size=40,
    outline=3,
    shadow=2,
    fill=(255, 255, 255),
    stroke=(35, 38, 58),
    # ASCII, and the ellipsis of the texts that wait ("Loading…").
    chars="".join(chr(c) for c in range(32, 127)) + "\u2026",
    face="DejaVu Sans Bold",
    page_name="MainFont.png",
)
