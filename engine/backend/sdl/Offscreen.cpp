// The software renderer draws straight into the surface's memory; pixels are read back from it.
#include "engine/backend/sdl/Offscreen.h"

#include "engine/Log.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

namespace engine::sdl {

// One memory surface is both what the renderer draws into and what `pixel` reads. `create` makes
// the surface first and the renderer on top of it, and the destructor undoes them in reverse. A
// target that is handed out has both.
std::unique_ptr<Offscreen> Offscreen::create(int width, int height)
{
    std::unique_ptr<Offscreen> target(new Offscreen);
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target->surface_) {
        log("offscreen surface %dx%d failed: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target->surface_);
    if (!renderer) {
        log("software renderer failed: %s", SDL_GetError());
        // Returning drops `target`, whose destructor frees the surface already made.
        return nullptr;
    }
    target->renderer_ = std::make_unique<SdlRenderer>(renderer, target->surface_);
    target->renderer_->setPresents(false);
    return target;
}

Offscreen::~Offscreen()
{
    // Members are destroyed only after this body, so the renderer must go by hand before its
    // surface is freed.
    renderer_.reset();
    if (surface_)
        SDL_FreeSurface(surface_);
}

int Offscreen::width() const { return surface_->w; }
int Offscreen::height() const { return surface_->h; }

Color4B Offscreen::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        return {0, 0, 0, 0};
    // The pitch counts bytes and can exceed width * 4, so the row is found in bytes before the
    // cast to pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

} // namespace engine::sdl
