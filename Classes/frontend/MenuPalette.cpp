/*
 * Makes one-colour backgrounds from a palette, draws random palette indices and swaps a layer's
 * background.
 */
#include "frontend/MenuPalette.h"

#include <cstdlib>

using namespace engine;

LayerGradient* paletteBackground(const MenuPalette& palette, int index) {
    // The index is not range-checked, so it has to be 0 to 6.
    const Color4B colour = palette[static_cast<std::size_t>(index)];
    return LayerGradient::create(colour, colour);
}

int nextPaletteIndex() {
    return static_cast<int>(lrand48() % static_cast<long>(kMenuPalette.size()));
}

void replacePaletteBackground(Node* owner, LayerGradient*& background, const MenuPalette& palette,
                              int index) {
    // background refers to the caller's own pointer: null on the first call, later the child to
    // remove.
    if (background)
        owner->removeChild(background, true);
    background = paletteBackground(palette, index);
    owner->addChild(background, -10);
}
