// A drawing target with no display: SDL's software renderer on a memory surface, for headless screenshots and tests.
#pragma once

#include "engine/Geometry.h"

#include <memory>

struct SDL_Surface;

namespace engine::sdl {

class SdlRenderer;

class Offscreen {
public:
    // A target of width x height pixels; null (logged) when SDL cannot make one.
    static std::unique_ptr<Offscreen> create(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // The renderer to hand to the Director.
    SdlRenderer* renderer() const { return renderer_.get(); }
    // The colour of one pixel of the last frame (origin top left).
    Color4B pixel(int x, int y) const;
    // The target's size in pixels.
    int width() const;
    int height() const;

private:
    Offscreen() = default;

    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

} // namespace engine::sdl
