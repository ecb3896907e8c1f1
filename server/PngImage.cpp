/*
 * Draws small pictures from filled circles and writes them as PNG files without an image library.
 * A PngImage holds its pixels in memory; disc blends circles onto them in call order, and encode
 * packs the result into a zlib stream and wraps that in PNG chunks. avatarPng and iconPng are
 * recipes on top: they choose colours and positions, draw, and return the finished bytes.
 */
#include "server/PngImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace server {
namespace {

// Checksums data from position from to the end, so chunk can leave out the length field it has
// already written. The table is built once, on first use, and lets the loop take a byte per step
// instead of a bit.
uint32_t crc32(const std::string& data, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < data.size(); ++i)
        c = table[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Highest byte first, the order PNG and the zlib trailer use.
void put32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data. An empty IEND
    // chunk therefore has length 0 but takes 12 bytes.
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    // The checksum is worked out before put32 appends, so it does not include itself.
    put32(out, crc32(out, start));
}

// Lays over on under, weighted by coverage (0 to 1) times over's own alpha. An opaque 200 over 100
// at coverage 0.5 gives 150. The result's alpha is at least that of under, so drawing does not
// make a pixel more transparent.
Rgba blend(Rgba under, Rgba over, double coverage) {
    const double a = coverage * over.a / 255.0;
    auto mix = [a](uint8_t u, uint8_t o) {
        return static_cast<uint8_t>(std::lround(u + (o - u) * a));
    };
    return {
        mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b),
        static_cast<uint8_t>(std::max<double>(under.a, std::lround(255 * a + under.a * (1 - a))))};
}

}  // namespace

PngImage::PngImage(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width * height), fill) {}

// Points outside the picture are ignored. Pixels lie row by row, with (x, y) at y * w_ + x.
void PngImage::set(int x, int y, Rgba c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
}

void PngImage::disc(double cx, double cy, double radius, Rgba c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Softens the rim over one pixel, measured from the pixel's centre: with radius 10,
            // distance 9.5 covers fully, 10 covers half and 10.5 not at all.
            const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            if (cover > 0) {
                auto& p = px_[static_cast<size_t>(y * w_ + x)];
                p = blend(p, c, cover);
            }
        }
}

std::string PngImage::encode() const {
    std::string raw;
    // Each row takes four bytes per pixel plus its filter byte: a 2 by 2 picture needs 18.
    raw.reserve(static_cast<size_t>(h_ * (w_ * 4 + 1)));
    for (int y = 0; y < h_; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < w_; ++x) {
            const Rgba& p = px_[static_cast<size_t>(y * w_ + x)];
            raw += static_cast<char>(p.r);
            raw += static_cast<char>(p.g);
            raw += static_cast<char>(p.b);
            raw += static_cast<char>(p.a);
        }
    }
    // zlib stream of stored blocks: the pictures are small, so compression is not worth a library.
    std::string z = "\x78\x01";
    // Adler-32 of the unpacked bytes, which zlib puts at the end. Reducing at each step keeps both
    // sums below 65521, so b fits the upper 16 bits.
    uint32_t a = 1, b = 0;
    for (char ch : raw) {
        a = (a + static_cast<uint8_t>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    size_t pos = 0;
    do {
        // A stored block has a 16-bit length, hence the limit: 70000 bytes become one block of
        // 65535 and a last one of 4465. The length and its complement go low byte first, unlike
        // the numbers put32 writes.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    put32(z, (b << 16) | a);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(w_));
    put32(ihdr, static_cast<uint32_t>(h_));
    ihdr += '\x08';  // bit depth
    ihdr += '\x06';  // RGBA
    // Compression, filter and interlace method, all zero: deflate, the standard filters, no
    // interlacing.
    ihdr += std::string(3, '\0');
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::string avatarPng(const std::string& seed, int size) {
    // Hashes the seed so that the same one gives the same picture. Overflow of the unsigned
    // product is intended and simply wraps.
    uint32_t h = 2166136261u;
    for (char c : seed) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Backgrounds from the honey palette: cream, soft green, soft pink, amber.
    static const Rgba backs[] = {
        {255, 244, 214, 255}, {214, 240, 200, 255}, {255, 214, 224, 255}, {255, 226, 160, 255}};
    const Rgba back = backs[h % 4];
    // Other bits of the hash than the background's vary the fur: red runs from 200 to 239 and
    // green from 130 to 169, so both fit a byte.
    const Rgba fur{static_cast<uint8_t>(200 + (h >> 8) % 40),
                   static_cast<uint8_t>(130 + (h >> 16) % 40), 70, 255};
    const Rgba muzzle{255, 236, 200, 255};
    const Rgba dark{90, 60, 35, 255};
    PngImage img(size, size, back);
    const double s = size;
    // Later circles cover earlier ones, so the order is part of the drawing. Positions are
    // fractions of size: at 100 the large circle is centred on (50, 56) with radius 34.
    img.disc(s * 0.27, s * 0.30, s * 0.13, fur);
    img.disc(s * 0.73, s * 0.30, s * 0.13, fur);
    img.disc(s * 0.5, s * 0.56, s * 0.34, fur);
    img.disc(s * 0.5, s * 0.66, s * 0.15, muzzle);
    img.disc(s * 0.38, s * 0.50, s * 0.04, dark);
    img.disc(s * 0.62, s * 0.50, s * 0.04, dark);
    img.disc(s * 0.5, s * 0.61, s * 0.05, dark);
    return img.encode();
}

std::string iconPng(int size) {
    // Starts fully transparent, so the corners outside the outer circle stay see-through.
    PngImage img(size, size, {0, 0, 0, 0});
    const double s = size;
    img.disc(s * 0.5, s * 0.5, s * 0.48, {245, 166, 35, 255});
    img.disc(s * 0.5, s * 0.5, s * 0.40, {255, 200, 61, 255});
    img.disc(s * 0.40, s * 0.38, s * 0.10, {255, 244, 214, 200});
    return img.encode();
}

}  // namespace server
