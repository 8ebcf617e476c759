#pragma once

// A window drawn in software at a scale other than the art's: the frame is
// drawn at the art's scale into a surface of its own, then put on the window
// magnified in one filtered pass, the bars around it filled once. Shared by
// the desktop backend and the bare replay program it is measured against.

#include "engine/platform/ShowAll.h"
#include "engine/platform/sdl/Magnifier.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

/// The design area in whole window pixels: what drawing clips to, and what
/// the magnified picture fills.
SDL_Rect designArea(const ShowAllViewport& viewport);

/// The bars around area in an output of the given size, the empty ones left
/// out, into bars (room for four); how many there are.
int barsAround(const SDL_Rect& area, int width, int height, SDL_Rect* bars);

class MagnifiedWindow {
  public:
    /// Puts art on the window's surface, magnified onto area with the rest
    /// black, and shows it. False, with SDL's error, when the window has no
    /// surface of 4-byte pixels in art's format.
    bool show(SDL_Window* window, SDL_Surface& art, const SDL_Rect& area);

  private:
    Magnifier magnifier_;
    /// The area whose bars were filled on the window's surface: filling
    /// them every frame costs a tenth of the frame, and nothing draws there.
    /// A surface SDL makes anew (after a resize) is told by its userdata.
    int barsAround_[4] = {};  // x, y, w, h
};

}  // namespace engine
