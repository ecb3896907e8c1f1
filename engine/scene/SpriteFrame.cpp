/*
 * Creates autoreleased descriptions of pictures inside textures and looks them up by name through
 * one replaceable, program-wide function.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {
SpriteFrame::Resolver& resolver() {
    // Built on first use, so a resolver can be installed even during static initialisation of
    // another source file.
    static SpriteFrame::Resolver r;
    return r;
}
}  // namespace

SpriteFrame::SpriteFrame(Texture* texture, const Rect& pixelRect, bool rotated,
                         const Vec2& pixelOffset, const Size& originalPixelSize)
    : texture_(texture),
      rect_(pixelRect),
      rotated_(rotated),
      offset_(pixelOffset),
      originalSize_(originalPixelSize) {}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect) {
    // An untrimmed, upright picture: no offset, and the original size equals the rectangle's.
    return create(texture, pixelRect, false, {}, pixelRect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect, bool rotated,
                                 const Vec2& pixelOffset, const Size& originalPixelSize) {
    auto* f = new SpriteFrame(texture, pixelRect, rotated, pixelOffset, originalPixelSize);
    f->autorelease();
    return f;
}

void SpriteFrame::setResolver(Resolver r) {
    resolver() = std::move(r);
}

SpriteFrame* SpriteFrame::findByName(const std::string& name) {
    // Gives null until a resolver is installed, as calling an empty std::function would throw.
    return resolver() ? resolver()(name) : nullptr;
}

}  // namespace engine
