// shotcheck: says whether a screenshot shows a scene rather than a blank or nearly blank window, as a whole and in
// given regions (the board of a stage, say): how many distinct colours each holds.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Distinct colours in a rectangle, each channel cut to five bits so that blending noise does not count.
size_t coloursIn(SDL_Surface* rgba, int x0, int y0, int w, int h)
{
    std::set<uint32_t> seen;
    for (int y = std::max(0, y0); y < std::min(rgba->h, y0 + h); ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = std::max(0, x0); x < std::min(rgba->w, x0 + w); ++x) {
            const uint8_t* p = row + x * 4;
            seen.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        }
    }
    return seen.size();
}

int usage()
{
    std::fprintf(stderr,
                 "usage: shotcheck FILE.png MIN_COLOURS [X Y W H MIN_COLOURS]...\n"
                 "  X Y W H are fractions of the picture's width and height (0 to 1)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (argc - 3) % 5 != 0)
        return usage();
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "shotcheck: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return 1;
    int failures = 0;
    size_t all = coloursIn(rgba, 0, 0, rgba->w, rgba->h);
    size_t wanted = std::strtoul(argv[2], nullptr, 10);
    std::printf("%s: %dx%d, %zu colours (at least %zu)\n", argv[1], rgba->w, rgba->h, all, wanted);
    failures += all < wanted;
    for (int i = 3; i + 4 < argc; i += 5) {
        double fx = std::atof(argv[i]), fy = std::atof(argv[i + 1]), fw = std::atof(argv[i + 2]),
               fh = std::atof(argv[i + 3]);
        size_t need = std::strtoul(argv[i + 4], nullptr, 10);
        size_t got = coloursIn(rgba, int(fx * rgba->w), int(fy * rgba->h), int(fw * rgba->w), int(fh * rgba->h));
        std::printf("  region %.2f %.2f %.2f %.2f: %zu colours (at least %zu)\n", fx, fy, fw, fh, got, need);
        failures += got < need;
    }
    SDL_FreeSurface(rgba);
    return failures ? 1 : 0;
}
