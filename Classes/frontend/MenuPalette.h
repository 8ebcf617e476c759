#pragma once

// The flat backgrounds of the front-end screens: one of seven colours, the
// main menu's and the credits' changing once a second.

#include <array>

#include "engine/base/Color.h"
#include "engine/scene/LayerGradient.h"

/// Seven background colours, index 0 to 6.
using MenuPalette = std::array<engine::Color4B, 7>;

/// The palette every front-end screen with a flat background takes its colour from.
inline constexpr MenuPalette kMenuPalette{{
    {81, 243, 154, 255},
    {243, 226, 81, 255},
    {90, 240, 253, 255},
    {248, 109, 109, 255},
    {254, 177, 78, 255},
    {165, 241, 124, 255},
    {57, 237, 197, 255},
}};

/// A full-screen gradient layer with both stops in colour index of palette, so
/// it shows as that one colour.
engine::LayerGradient* paletteBackground(const MenuPalette& palette, int index);

/// The next index of the changing background: lrand48() modulo 7 (the
/// process-wide generator, never seeded, so the colours repeat at every launch).
int nextPaletteIndex();

/// Swaps owner's background for a new one in colour index: removes the old one
/// (with clean-up) if set, adds the new one at z-order -10 and stores it.
void replacePaletteBackground(engine::Node* owner, engine::LayerGradient*& background,
                              const MenuPalette& palette, int index);

/// Starts screen's changing background: the palette, the first background in
/// colour first, and screen->changecolor every interval seconds.
template <class Screen>
void startChangingBackground(Screen* screen, int first, float interval) {
    screen->menuPalette = kMenuPalette;
    replacePaletteBackground(screen, screen->background, screen->menuPalette, first);
    screen->schedule(&Screen::changecolor, interval);
}
