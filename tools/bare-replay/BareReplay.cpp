// The floor a window of the game is measured against: a bare SDL program that
// makes the drawing calls the game recorded with --record-draws, frame by
// frame, and nothing else (no engine, no game, no physics). It decodes the
// same picture files and frees its copies once they are uploaded.
//
//   velkaro_bare_replay [--software] RECORD
//       replays the recorded frames as fast as they go (no vsync, no pacing),
//       with SDL's software renderer when the game drew with it
//   velkaro_bare_replay --fixed HD_DIR FRAMES
//       a fixed frame instead: the three city strips drawn whole over the
//       window and 180 atlas quads of Scene.png, all through
//       SDL_RenderGeometry, blended, over a clear
//
// Prints one JSON line: frames, frame_to_frame_ms (median), cpu_ms_per_frame
// (process CPU, all threads, per frame), first_frame_s (from the program's
// start to its first frame shown), peak_rss_kb.

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/DrawRecord.h"
#include "engine/platform/sdl/MagnifiedWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main runs, so the first-frame time includes SDL
// start-up, window creation and picture loading.
const Clock::time_point gStart = Clock::now();

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Returns null when the file cannot be read or converted, or when the texture cannot be made;
// otherwise the caller gets a new static texture with linear scaling.
SDL_Texture* loadTexture(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        std::fprintf(stderr, "bare: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // A decoded picture may come in another pixel layout. The upload below copies raw bytes, so
    // they must first match the texture's RGBA32 format.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       rgba->w, rgba->h);
    if (t) {
        SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    // SDL_UpdateTexture has copied the pixels by now, so the surface can go whether or not the
    // texture was made.
    SDL_FreeSurface(rgba);
    return t;
}

// Frame times and CPU from the first frame shown on.
struct Meter {
    // Seconds since gStart, one entry per frame shown; print works on the differences between
    // neighbours.
    std::vector<double> presents;
    // CPU seconds already spent when the first frame appeared, subtracted later so that loading is
    // not charged to the frames.
    double cpuAtFirst = 0;
    double firstFrame = 0;

    // Call once straight after each SDL_RenderPresent. The first call also sets the two baselines.
    void presented() {
        const double now = std::chrono::duration<double>(Clock::now() - gStart).count();
        if (presents.empty()) {
            firstFrame = now;
            cpuAtFirst = cpuSeconds();
        }
        presents.push_back(now);
    }
    void print() const {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < presents.size(); ++i)
            gaps.push_back((presents[i] - presents[i - 1]) * 1000);
        double median = 0;
        if (!gaps.empty()) {
            // Only the middle element has to be in its sorted place, so a full sort is not needed.
            // With an even count this takes the upper of the two middle values: gaps of 16, 17, 18
            // and 40 ms give 18.
            std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
            median = gaps[gaps.size() / 2];
        }
        // The baseline is taken at the first frame, so the CPU time spans the gaps, not the
        // frames: 0.5 s over 101 frames is 500 / 100 = 5 ms. With fewer than two frames there is
        // no gap, and 0 avoids a division by zero.
        const double cpu = gaps.empty() ? 0 : (cpuSeconds() - cpuAtFirst) * 1000 / gaps.size();
        // Linux gives ru_maxrss in kilobytes, which is the unit the printed key names.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(
            "{\"frames\": %zu, \"frame_to_frame_ms\": %.3f, \"cpu_ms_per_frame\": %.3f, "
            "\"first_frame_s\": %.3f, \"peak_rss_kb\": %ld}\n",
            presents.size(), median, cpu, firstFrame, usage.ru_maxrss);
    }
};

// Empties the queue and drops every event, a request to close the window included, so a run ends
// only when its frames do.
void pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// Reads values as raw bytes in the machine's own layout, so the record must have been written with
// the same type sizes and byte order. It borrows the file; replay closes it.
class Reader {
  public:
    explicit Reader(std::FILE* f) : f_(f) {}
    // True only when the whole value was read. T must be plain data; an array works too, so four
    // std::int32_t are read as 16 bytes in one call.
    template <class T>
    bool get(T& v) {
        return std::fread(&v, sizeof v, 1, f_) == 1;
    }
    // A zero length succeeds without touching p, which may be null when it comes from an empty
    // vector.
    bool bytes(void* p, std::size_t n) { return n == 0 || std::fread(p, 1, n, f_) == n; }

  private:
    std::FILE* f_;
};

SDL_Renderer* windowRenderer(SDL_Window* window, bool software) {
    return SDL_CreateRenderer(window, -1,
                              software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
}

int replay(SDL_Window* window, SDL_Renderer*& renderer, bool software, const char* path) {
    using engine::drawrecord::Op;
    std::FILE* f = std::fopen(path, "rb");
    char magic[8] = {};
    if (!f || std::fread(magic, 1, 8, f) != 8 ||
        std::memcmp(magic, engine::drawrecord::kMagic, 8) != 0) {
        std::fprintf(stderr, "bare: %s is not a draw record\n", path);
        return 1;
    }
    Reader in(f);
    std::unordered_map<std::uint32_t, SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::uint8_t> pixels;
    SDL_Surface* art = nullptr;  // what a magnified frame is drawn into
    engine::MagnifiedWindow magnified;
    Meter meter;
    std::uint8_t op = 0;
    bool ok = true;
    while (ok && in.get(op)) {
        std::uint32_t handle = 0;
        switch (static_cast<Op>(op)) {
            case Op::Texture: {
                std::uint32_t w = 0, h = 0, n = 0;
                ok = in.get(handle) && in.get(w) && in.get(h) && in.get(n);
                std::string file(n, '\0');
                ok = ok && in.bytes(file.data(), n);
                if (ok) {
                    if (textures[handle])
                        SDL_DestroyTexture(textures[handle]);
                    textures[handle] = loadTexture(renderer, file);
                }
                break;
            }
            case Op::Pixels: {
                std::uint32_t w = 0, h = 0;
                ok = in.get(handle) && in.get(w) && in.get(h);
                pixels.resize(static_cast<std::size_t>(w) * h * 4);
                ok = ok && in.bytes(pixels.data(), pixels.size());
                if (ok) {
                    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                       SDL_TEXTUREACCESS_STATIC,
                                                       static_cast<int>(w), static_cast<int>(h));
                    if (t) {
                        SDL_UpdateTexture(t, nullptr, pixels.data(), static_cast<int>(w) * 4);
                        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                    }
                    textures[handle] = t;
                    pixels = {};
                }
                break;
            }
            case Op::Clip: {
                std::int32_t r[4];
                ok = in.get(r);
                const SDL_Rect rect{r[0], r[1], r[2], r[3]};
                SDL_RenderSetClipRect(renderer, r[2] < 0 ? nullptr : &rect);
                break;
            }
            case Op::DrawBlend: {
                std::uint8_t m = 0;
                ok = in.get(m);
                SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(m));
                break;
            }
            case Op::DrawColor: {
                std::uint8_t c[4];
                ok = in.get(c);
                SDL_SetRenderDrawColor(renderer, c[0], c[1], c[2], c[3]);
                break;
            }
            case Op::Clear:
                SDL_RenderClear(renderer);
                break;
            case Op::FillRect: {
                float r[4];
                ok = in.get(r);
                const SDL_FRect rect{r[0], r[1], r[2], r[3]};
                SDL_RenderFillRectF(renderer, &rect);
                break;
            }
            case Op::TexBlend: {
                std::uint8_t m = 0;
                ok = in.get(handle) && in.get(m);
                SDL_SetTextureBlendMode(textures[handle], static_cast<SDL_BlendMode>(m));
                break;
            }
            case Op::TexMod: {
                std::uint8_t c[4];
                ok = in.get(handle) && in.get(c);
                SDL_SetTextureColorMod(textures[handle], c[0], c[1], c[2]);
                SDL_SetTextureAlphaMod(textures[handle], c[3]);
                break;
            }
            case Op::Copy: {
                std::int32_t s[4];
                float d[4];
                std::uint8_t flip = 0;
                ok = in.get(handle) && in.get(s) && in.get(d) && in.get(flip);
                const SDL_Rect src{s[0], s[1], s[2], s[3]};
                const SDL_FRect dst{d[0], d[1], d[2], d[3]};
                SDL_RenderCopyExF(renderer, textures[handle], &src, &dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case Op::Geometry: {
                std::uint32_t nv = 0, ni = 0;
                ok = in.get(handle) && in.get(nv);
                vertices.resize(nv);
                ok = ok && in.bytes(vertices.data(), nv * sizeof(SDL_Vertex)) && in.get(ni);
                indices.resize(ni);
                ok = ok && in.bytes(indices.data(), ni * sizeof(int));
                SDL_RenderGeometry(renderer, handle ? textures[handle] : nullptr, vertices.data(),
                                   static_cast<int>(nv), indices.data(), static_cast<int>(ni));
                break;
            }
            case Op::Present:
                SDL_RenderPresent(renderer);
                meter.presented();
                pumpEvents();
                break;
            case Op::Art: {
                // A renderer of its own: the textures that follow are uploaded to it.
                std::uint32_t w = 0, h = 0;
                ok = in.get(w) && in.get(h);
                for (auto& [key, t] : textures) {
                    if (t)
                        SDL_DestroyTexture(t);
                }
                textures.clear();
                SDL_DestroyRenderer(renderer);
                if (art)
                    SDL_FreeSurface(art);
                art = nullptr;
                if (ok && w > 0) {
                    const SDL_Surface* shown = SDL_GetWindowSurface(window);
                    art = shown ? SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w),
                                                                 static_cast<int>(h), 32,
                                                                 shown->format->format)
                                : nullptr;
                    renderer = art ? SDL_CreateSoftwareRenderer(art) : nullptr;
                } else {
                    renderer = windowRenderer(window, software);
                }
                ok = ok && renderer;
                break;
            }
            case Op::Magnify: {
                std::int32_t r[4];
                ok = in.get(r) && art;
                const SDL_Rect area{r[0], r[1], r[2], r[3]};
                SDL_RenderFlush(renderer);
                ok = ok && magnified.show(window, *art, area);
                meter.presented();
                pumpEvents();
                break;
            }
            default:
                std::fprintf(stderr, "bare: unknown record %d\n", op);
                ok = false;
        }
    }
    std::fclose(f);
    meter.print();
    for (auto& [h, t] : textures) {
        if (t)
            SDL_DestroyTexture(t);
    }
    if (!ok)
        std::fprintf(stderr, "bare: stopped at record %d: %s\n", op, SDL_GetError());
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (art)
        SDL_FreeSurface(art);
    return ok ? 0 : 1;
}

// Three strips drawn whole over the window and 180 atlas quads, blended.
int fixedFrame(SDL_Renderer* renderer, const std::string& hd, int frames) {
    // The array order is the drawing order, so a later strip is blended over the earlier ones.
    SDL_Texture* strips[3] = {loadTexture(renderer, hd + "/Distant City-3.png"),
                              loadTexture(renderer, hd + "/Distant City-2.png"),
                              loadTexture(renderer, hd + "/Distant City-1.png")};
    SDL_Texture* atlas = loadTexture(renderer, hd + "/Scene.png");
    if (!strips[0] || !strips[1] || !strips[2] || !atlas)
        return 1;
    for (SDL_Texture* t : strips)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    const SDL_Color white{255, 255, 255, 255};
    // Appends four corners, from bottom left round to top left, and two triangles that share a
    // diagonal. Indices are offset by the vertices already present: the second quad starts at 4
    // and adds 4, 5, 6, 4, 6, 7. As y grows downwards, the lower corners take v1.
    const auto quad = [&](std::vector<SDL_Vertex>& v, std::vector<int>& idx, float x, float y,
                          float w, float h, float u0, float v0, float u1, float v1) {
        const int b = static_cast<int>(v.size());
        v.push_back({{x, y + h}, white, {u0, v1}});
        v.push_back({{x + w, y + h}, white, {u1, v1}});
        v.push_back({{x + w, y}, white, {u1, v0}});
        v.push_back({{x, y}, white, {u0, v0}});
        for (int i : {0, 1, 2, 0, 2, 3})
            idx.push_back(b + i);
    };
    std::vector<SDL_Vertex> full, quads;
    std::vector<int> fullIdx, quadIdx;
    // One quad covers the whole 960x640 window and samples the left three quarters of each strip.
    quad(full, fullIdx, 0, 0, 960, 640, 0, 0, 0.75f, 1);
    for (int i = 0; i < 180; ++i) {
        // Walks a grid of 12 by 8 atlas cells: quad 13 takes column 1, row 1, and quad 96 starts
        // again at the first cell.
        const float u = static_cast<float>(i % 12) / 12, v = static_cast<float>(i / 12 % 8) / 8;
        // Lays out 15 columns and 12 rows. Columns 64 apart fill the 960 width exactly, while rows
        // 53 apart overlap by 11, so some pixels are blended twice. The last quad sits at 896, 583
        // and reaches 7 past the bottom edge.
        quad(quads, quadIdx, static_cast<float>(i % 15) * 64, static_cast<float>(i / 15) * 53, 64,
             64, u, v, u + 1.0f / 12, v + 1.0f / 8);
    }
    Meter meter;
    // All geometry is built before this loop, so a frame costs only the clear, four geometry calls
    // and the present.
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (SDL_Texture* t : strips) {
            SDL_RenderGeometry(renderer, t, full.data(), static_cast<int>(full.size()),
                               fullIdx.data(), static_cast<int>(fullIdx.size()));
        }
        SDL_RenderGeometry(renderer, atlas, quads.data(), static_cast<int>(quads.size()),
                           quadIdx.data(), static_cast<int>(quadIdx.size()));
        SDL_RenderPresent(renderer);
        meter.presented();
        pumpEvents();
    }
    meter.print();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool software = false;
    bool fixed = false;
    int width = 960, height = 640;
    int arg = 1;
    for (; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--software") == 0) {
            software = true;
        } else if (std::strcmp(argv[arg], "--fixed") == 0) {
            fixed = true;
        } else if (std::strcmp(argv[arg], "--size") == 0 && arg + 1 < argc &&
                   std::sscanf(argv[arg + 1], "%dx%d", &width, &height) == 2 && width > 0 &&
                   height > 0) {
            ++arg;
        } else {
            break;
        }
    }
    if (fixed ? argc - arg != 2 : argc - arg != 1) {
        std::fprintf(stderr,
                     "usage: velkaro_bare_replay [--software] [--size WxH] RECORD | "
                     "--fixed HD_DIR FRAMES\n");
        return 2;
    }
    // Software draws into the window's own pixels, as the game has it.
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? windowRenderer(window, software) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    const int code = fixed ? fixedFrame(renderer, argv[arg], std::max(2, std::atoi(argv[arg + 1])))
                           : replay(window, renderer, software, argv[arg]);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
