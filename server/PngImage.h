#pragma once
// Small RGBA pictures drawn by the server (avatars, the game icon), written as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct Rgba {
    uint8_t r, g, b, a;
};

class PngImage {
  public:
    PngImage(int width, int height, Rgba fill);
    void set(int x, int y, Rgba c);
    // Filled disc with a one-pixel soft edge.
    void disc(double cx, double cy, double radius, Rgba c);
    // PNG file bytes: 8-bit RGBA, stored (uncompressed) deflate blocks.
    std::string encode() const;

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// The honey-coloured bear face every Parlo user gets, tinted by a hash of `seed`.
std::string avatarPng(const std::string& seed, int size = 96);
std::string iconPng(int size = 128);

}  // namespace server
