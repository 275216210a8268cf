// SDL_image's entry points, opened on the first screenshot or picture read through it: the game decodes its own
// pictures, and SDL_image brings the TIFF, WebP and JPEG libraries with it.
#include <SDL_image.h>

#include "engine/SharedLibrary.h"

namespace {

engine::SharedLibrary& image()
{
    // Never destroyed: the singletons' destructors still call in at exit.
    static engine::SharedLibrary* library = new engine::SharedLibrary(GRUMBO_SDL_IMAGE_SONAME);
    return *library;
}

} // namespace

extern "C" {

int IMG_SavePNG(SDL_Surface* surface, const char* file)
{
    static auto* real = image().function<decltype(IMG_SavePNG)>("IMG_SavePNG");
    if (!real)
        return SDL_SetError("%s is missing", image().soname());
    return real(surface, file);
}

SDL_Surface* IMG_Load(const char* file)
{
    static auto* real = image().function<decltype(IMG_Load)>("IMG_Load");
    if (!real) {
        SDL_SetError("%s is missing", image().soname());
        return nullptr;
    }
    return real(file);
}

} // extern "C"
