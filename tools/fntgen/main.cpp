// quorvel-fntgen: makes a bitmap font (.fnt text file + one .png page) from a TrueType font,
// in one colour style: a fill with an optional top-to-bottom gradient and an outline.
//
//   quorvel-fntgen --font FILE | --family NAME  --size PX  --out PATH_WITHOUT_EXT
//                  [--fill #RRGGBB] [--fill-bottom #RRGGBB] [--outline #RRGGBB]
//                  [--outline-size PX] [--chars TEXT] [--face NAME]
//
// The page goes next to the .fnt as <name>.png. Characters default to printable ASCII and
// the multiplication sign, which covers every number text the game shows.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = 255, g = 255, b = 255;
};

bool parseColor(const std::string& s, Rgb& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    return true;
}

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
        if (n < 0 || (n > 0 && i + static_cast<std::size_t>(n) >= s.size())) {
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? b : b & (0x3F >> n);
        for (int k = 1; k <= n; ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

std::string findFamily(const std::string& family) {
    std::string result;
    if (!FcInit()) return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return result;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}

struct Glyph {
    char32_t code = 0;
    int w = 0, h = 0;       // inked size
    int left = 0, top = 0;  // offsets of the inked box from the pen / line top
    int advance = 0;
    std::vector<std::uint8_t> rgba;
    int x = 0, y = 0;  // place in the page
};

// Renders a glyph as a surface with the pen at x = 0 and the line top at y = 0.
SDL_Surface* renderRgba(TTF_Font* font, char32_t c) {
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return out;
}

int usage(const char* msg) {
    std::fprintf(stderr, "quorvel-fntgen: %s\n", msg);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontFile, family, out, face, chars;
    int size = 0, outlineSize = 0;
    Rgb fill, fillBottom, outline{0, 0, 0};
    bool haveBottom = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--font")
            fontFile = next();
        else if (a == "--family")
            family = next();
        else if (a == "--size")
            size = std::atoi(next().c_str());
        else if (a == "--out")
            out = next();
        else if (a == "--face")
            face = next();
        else if (a == "--chars")
            chars = next();
        else if (a == "--outline-size")
            outlineSize = std::atoi(next().c_str());
        else if (a == "--fill") {
            if (!parseColor(next(), fill)) return usage("bad --fill colour");
        } else if (a == "--fill-bottom") {
            if (!parseColor(next(), fillBottom)) return usage("bad --fill-bottom colour");
            haveBottom = true;
        } else if (a == "--outline") {
            if (!parseColor(next(), outline)) return usage("bad --outline colour");
        } else
            return usage(("unknown argument " + a).c_str());
    }
    if (!haveBottom) fillBottom = fill;
    if (fontFile.empty() && !family.empty()) fontFile = findFamily(family);
    if (fontFile.empty()) return usage("no font (--font FILE or --family NAME)");
    if (size < 4 || size > 512) return usage("--size must be from 4 to 512");
    if (outlineSize < 0 || outlineSize > 32) return usage("--outline-size must be from 0 to 32");
    if (out.empty()) return usage("--out is missing");
    std::u32string codes;
    if (chars.empty()) {
        for (char32_t c = 32; c < 127; ++c) codes.push_back(c);
        codes.push_back(U'\u00D7');
    } else {
        codes = decode(chars);
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    if (TTF_Init() != 0) return usage(TTF_GetError());
    TTF_Font* fillFont = TTF_OpenFont(fontFile.c_str(), size);
    TTF_Font* lineFont = TTF_OpenFont(fontFile.c_str(), size);
    if (!fillFont || !lineFont) return usage(("cannot open font " + fontFile).c_str());
    TTF_SetFontHinting(fillFont, TTF_HINTING_LIGHT);
    TTF_SetFontHinting(lineFont, TTF_HINTING_LIGHT);
    if (outlineSize > 0) TTF_SetFontOutline(lineFont, outlineSize);
    const int ascent = TTF_FontAscent(fillFont);
    const int lineSkip = TTF_FontLineSkip(fillFont);
    const int fontHeight = TTF_FontHeight(fillFont);

    std::vector<Glyph> glyphs;
    for (char32_t c : codes) {
        if (!TTF_GlyphIsProvided32(fillFont, static_cast<Uint32>(c))) continue;
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(fillFont, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy,
                               &adv) != 0)
            continue;
        Glyph g;
        g.code = c;
        g.advance = adv + outlineSize;
        SDL_Surface* body = renderRgba(fillFont, c);
        SDL_Surface* edge = outlineSize > 0 ? renderRgba(lineFont, c) : nullptr;
        if (!body) continue;
        // Compose on a canvas the size of the outlined glyph; the fill sits `outlineSize` in.
        int cw = body->w + 2 * outlineSize, ch = body->h + 2 * outlineSize;
        std::vector<float> canvas(static_cast<std::size_t>(cw) * ch * 4, 0.0f);
        auto blend = [&](SDL_Surface* s, int ox, int oy, bool gradient) {
            SDL_LockSurface(s);
            const auto* px = static_cast<const std::uint8_t*>(s->pixels);
            for (int y = 0; y < s->h; ++y) {
                // The gradient runs over the font's full height, the same for every glyph.
                float t = std::clamp(
                    static_cast<float>(y) / static_cast<float>(std::max(1, fontHeight - 1)), 0.0f,
                    1.0f);
                Rgb col = outline;
                if (gradient) {
                    col.r = static_cast<int>(static_cast<float>(fill.r) +
                                             (static_cast<float>(fillBottom.r - fill.r)) * t);
                    col.g = static_cast<int>(static_cast<float>(fill.g) +
                                             (static_cast<float>(fillBottom.g - fill.g)) * t);
                    col.b = static_cast<int>(static_cast<float>(fill.b) +
                                             (static_cast<float>(fillBottom.b - fill.b)) * t);
                }
                for (int x = 0; x < s->w; ++x) {
                    int cx = x + ox, cy = y + oy;
                    if (cx < 0 || cy < 0 || cx >= cw || cy >= ch) continue;
                    float a = static_cast<float>(
                                  px[static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4 + 3]) /
                              255.0f;
                    if (a <= 0) continue;
                    float* d = &canvas[(static_cast<std::size_t>(cy) * cw + cx) * 4];
                    float da = d[3];
                    float oa = a + da * (1 - a);
                    for (int k = 0; k < 3; ++k) {
                        float sc = static_cast<float>(k == 0   ? col.r
                                                      : k == 1 ? col.g
                                                               : col.b) /
                                   255.0f;
                        d[k] = oa > 0 ? (sc * a + d[k] * da * (1 - a)) / oa : 0;
                    }
                    d[3] = oa;
                }
            }
            SDL_UnlockSurface(s);
        };
        if (edge) blend(edge, 0, 0, false);
        blend(body, outlineSize, outlineSize, true);
        SDL_FreeSurface(body);
        if (edge) SDL_FreeSurface(edge);
        int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (canvas[(static_cast<std::size_t>(y) * cw + x) * 4 + 3] > 0.002f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0) {
            g.w = x1 - x0 + 1;
            g.h = y1 - y0 + 1;
            g.left = x0 - outlineSize;
            g.top = y0;  // the outline widens the line by outlineSize at the top
            g.rgba.resize(static_cast<std::size_t>(g.w) * g.h * 4);
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    for (int k = 0; k < 4; ++k) {
                        float v =
                            canvas[(static_cast<std::size_t>(y0 + y) * cw + (x0 + x)) * 4 + k];
                        g.rgba[(static_cast<std::size_t>(y) * g.w + x) * 4 + k] =
                            static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                    }
        }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.empty()) return usage("the font has none of the characters");

    // Shelf packing into the smallest power-of-two square page that holds everything, with
    // 2 px of clear space around every glyph so scaled drawing never picks up a neighbour.
    constexpr int kPad = 2;
    int pageW = 64, pageH = 64;
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        for (auto& g : glyphs) {
            int w = g.w + 2 * kPad, h = g.h + 2 * kPad;
            if (x + w > pageW) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (y + h > pageH || w > pageW) {
                fits = false;
                break;
            }
            g.x = x + kPad;
            g.y = y + kPad;
            x += w;
            shelf = std::max(shelf, h);
        }
        if (fits) break;
        if (pageW <= pageH)
            pageW *= 2;
        else
            pageH *= 2;
        if (pageW > 8192) return usage("glyphs do not fit in a page");
    }
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!page) return usage(SDL_GetError());
    SDL_FillRect(page, nullptr, 0);
    SDL_LockSurface(page);
    for (const auto& g : glyphs) {
        for (int y = 0; y < g.h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(page->pixels) +
                            static_cast<std::ptrdiff_t>(g.y + y) * page->pitch + g.x * 4,
                        g.rgba.data() + static_cast<std::size_t>(y) * g.w * 4,
                        static_cast<std::size_t>(g.w) * 4);
    }
    SDL_UnlockSurface(page);

    std::filesystem::path outPath(out);
    std::filesystem::create_directories(outPath.parent_path().empty() ? std::filesystem::path(".")
                                                                      : outPath.parent_path());
    std::string pngName = outPath.filename().string() + ".png";
    std::filesystem::path pngPath = outPath.parent_path() / pngName;
    if (IMG_SavePNG(page, pngPath.string().c_str()) != 0) return usage(IMG_GetError());
    SDL_FreeSurface(page);

    std::string fntTmp = out + ".fnt.tmp";
    {
        std::ofstream f(fntTmp, std::ios::binary | std::ios::trunc);
        if (face.empty())
            face = TTF_FontFaceFamilyName(fillFont) ? TTF_FontFaceFamilyName(fillFont) : "font";
        f << "info face=\"" << face << "\" size=" << size
          << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
             "spacing="
          << kPad << "," << kPad << " outline=" << outlineSize << "\n";
        f << "common lineHeight=" << lineSkip + 2 * outlineSize << " base=" << ascent + outlineSize
          << " scaleW=" << pageW << " scaleH=" << pageH << " pages=1 packed=0\n";
        f << "page id=0 file=\"" << pngName << "\"\n";
        f << "chars count=" << glyphs.size() << "\n";
        for (const auto& g : glyphs) {
            f << "char id=" << static_cast<unsigned>(g.code) << " x=" << (g.w ? g.x : 0)
              << " y=" << (g.w ? g.y : 0) << " width=" << g.w << " height=" << g.h
              << " xoffset=" << g.left << " yoffset=" << g.top << " xadvance=" << g.advance
              << " page=0 chnl=15\n";
        }
        std::vector<std::string> kerns;
        for (const auto& a : glyphs)
            for (const auto& b : glyphs) {
                int k = TTF_GetFontKerningSizeGlyphs32(fillFont, static_cast<Uint32>(a.code),
                                                       static_cast<Uint32>(b.code));
                if (k != 0)
                    kerns.push_back(
                        "kerning first=" + std::to_string(static_cast<unsigned>(a.code)) +
                        " second=" + std::to_string(static_cast<unsigned>(b.code)) +
                        " amount=" + std::to_string(k));
            }
        f << "kernings count=" << kerns.size() << "\n";
        for (const auto& k : kerns) f << k << "\n";
        if (!f.good()) return usage("cannot write the .fnt file");
    }
    std::filesystem::rename(fntTmp, out + ".fnt");
    TTF_CloseFont(fillFont);
    TTF_CloseFont(lineFont);
    TTF_Quit();
    return 0;
}
