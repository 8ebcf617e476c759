#include "engine/platform/sdl/MagnifiedWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

SDL_Rect designArea(const ShowAllViewport& viewport) {
    return {static_cast<int>(std::lround(viewport.offset.x)),
            static_cast<int>(std::lround(viewport.offset.y)),
            static_cast<int>(std::lround(viewport.design.width * viewport.scale)),
            static_cast<int>(std::lround(viewport.design.height * viewport.scale))};
}

int barsAround(const SDL_Rect& area, int width, int height, SDL_Rect* bars) {
    const SDL_Rect all[4] = {{0, 0, area.x, height},
                             {area.x + area.w, 0, width - area.x - area.w, height},
                             {area.x, 0, area.w, area.y},
                             {area.x, area.y + area.h, area.w, height - area.y - area.h}};
    int n = 0;
    for (const SDL_Rect& bar : all) {
        if (bar.w > 0 && bar.h > 0)
            bars[n++] = bar;
    }
    return n;
}

bool MagnifiedWindow::show(SDL_Window* window, SDL_Surface& art, const SDL_Rect& area) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    if (surface->format->format != art.format->format || surface->format->BytesPerPixel != 4) {
        SDL_SetError("the window's pixels are not the art surface's");
        return false;
    }
    const int at[4] = {area.x, area.y, area.w, area.h};
    if (surface->userdata != this || !std::equal(at, at + 4, barsAround_)) {
        SDL_Rect bars[4];
        const int n = barsAround(area, surface->w, surface->h, bars);
        SDL_FillRects(surface, bars, n, SDL_MapRGB(surface->format, 0, 0, 0));
        surface->userdata = this;
        std::copy(at, at + 4, barsAround_);
    }
    // The area lies inside the window; clipping it only guards a surface
    // that is not yet the window's new size.
    const int x = std::clamp(area.x, 0, surface->w), y = std::clamp(area.y, 0, surface->h);
    const int w = std::min(area.w, surface->w - x), h = std::min(area.h, surface->h - y);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) +
               static_cast<std::ptrdiff_t>(y) * surface->pitch + static_cast<std::ptrdiff_t>(x) * 4;
    magnifier_.scale(static_cast<const std::uint8_t*>(art.pixels), art.w, art.h, art.pitch, to, w,
                     h, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace engine
