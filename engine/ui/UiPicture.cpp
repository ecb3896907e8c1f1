/*
 * Turns a picture name into a sprite frame, from the frame cache or from an image file, and
 * stretches a sprite over a box. A failed lookup gives null, which loadPictureAnyhow() uses to
 * move on from frame to file.
 */
#include "engine/ui/UiPicture.h"

#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

SpriteFrame* loadPicture(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::Plist)
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    Texture* tex = TextureCache::getInstance()->addImage(name);
    if (!tex) return nullptr;
    return SpriteFrame::create(tex, Rect(0, 0, static_cast<float>(tex->pixelWidth()),
                                         static_cast<float>(tex->pixelHeight())));
}

SpriteFrame* loadPictureAnyhow(const std::string& name) {
    if (SpriteFrame* f = loadPicture(name, TextureResType::Plist)) return f;
    return loadPicture(name, TextureResType::Local);
}

void fitPicture(Sprite* sprite, const Size& box, float zoom) {
    if (!sprite) return;
    const Size& own = sprite->getContentSize();
    // A side that is zero keeps scale 1, which also avoids dividing by zero. A 50 by 20 sprite in
    // a 100 by 60 box gets scales 2 and 3; zoom multiplies both, growing the picture about the
    // box's centre.
    float sx = own.width > 0 && box.width > 0 ? box.width / own.width : 1.0f;
    float sy = own.height > 0 && box.height > 0 ? box.height / own.height : 1.0f;
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(box.width * 0.5f, box.height * 0.5f);
    sprite->setScale(sx * zoom, sy * zoom);
}

}  // namespace engine::ui
