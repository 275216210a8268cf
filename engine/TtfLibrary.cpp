// SDL_ttf's entry points that the fonts and the text drawing call. The library, with HarfBuzz, FreeType and GLib
// behind it, is opened on first use or, once a window is up, on a thread of its own while the first frame is
// being prepared, instead of before the game starts. Without the library no font opens and texts are not drawn.
#include <SDL_ttf.h>

#include "engine/FontCache.h"
#include "engine/SharedLibrary.h"

namespace {

engine::SharedLibrary& ttf()
{
    // Never destroyed: the singletons' destructors still call in at exit.
    static engine::SharedLibrary* library = new engine::SharedLibrary(GRUMBO_SDL_TTF_SONAME);
    return *library;
}

} // namespace

void engine::FontCache::preload() { ttf().openInBackground(); }

extern "C" {

int TTF_Init(void)
{
    static auto* real = ttf().function<decltype(TTF_Init)>("TTF_Init");
    if (!real) {
        SDL_SetError("%s is missing", ttf().soname());
        return -1;
    }
    return real();
}

int TTF_WasInit(void)
{
    static auto* real = ttf().function<decltype(TTF_WasInit)>("TTF_WasInit");
    return real ? real() : 0;
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize)
{
    static auto* real = ttf().function<decltype(TTF_OpenFont)>("TTF_OpenFont");
    if (!real) {
        SDL_SetError("%s is missing", ttf().soname());
        return nullptr;
    }
    return real(file, ptsize);
}

void TTF_CloseFont(TTF_Font* font)
{
    static auto* real = ttf().function<decltype(TTF_CloseFont)>("TTF_CloseFont");
    if (real)
        real(font);
}

void TTF_SetFontStyle(TTF_Font* font, int style)
{
    static auto* real = ttf().function<decltype(TTF_SetFontStyle)>("TTF_SetFontStyle");
    if (real)
        real(font, style);
}

int TTF_FontLineSkip(const TTF_Font* font)
{
    static auto* real = ttf().function<decltype(TTF_FontLineSkip)>("TTF_FontLineSkip");
    return real ? real(font) : 0;
}

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h)
{
    static auto* real = ttf().function<decltype(TTF_SizeUTF8)>("TTF_SizeUTF8");
    return real ? real(font, text, w, h) : -1;
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color colour)
{
    static auto* real = ttf().function<decltype(TTF_RenderUTF8_Blended)>("TTF_RenderUTF8_Blended");
    return real ? real(font, text, colour) : nullptr;
}

} // extern "C"
