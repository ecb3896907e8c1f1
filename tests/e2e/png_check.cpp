// Checks a screenshot: it decodes as a picture of the expected size and is not one flat
// colour (a black or blank frame means nothing was drawn).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 1;
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    int status = 0;
    if (s->w != w || s->h != h) {
        std::fprintf(stderr, "png_check: %dx%d, expected %dx%d\n", s->w, s->h, w, h);
        status = 1;
    }
    std::set<Uint32> colours;
    for (int y = 0; y < s->h && colours.size() < 16; ++y) {
        const auto* row = reinterpret_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 c;
            std::memcpy(&c, row + x * 4, 4);
            colours.insert(c);
        }
    }
    if (colours.size() < 16) {
        std::fprintf(stderr, "png_check: only %zu colours\n", colours.size());
        status = 1;
    }
    SDL_FreeSurface(s);
    return status;
}
