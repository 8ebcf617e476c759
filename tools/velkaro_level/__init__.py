"""Level drawings from Inkscape, checked against and rewritten into what the
game's level reader takes."""
