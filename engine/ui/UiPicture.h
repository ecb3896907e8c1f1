#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// The picture a widget shows: a sheet frame (Plist) or an image file (Local). Null when
// neither exists; the widget then shows nothing for that state.
SpriteFrame* loadPicture(const std::string& name, TextureResType type);
// Layout files name pictures without saying where they come from: a frame first, then a file.
SpriteFrame* loadPictureAnyhow(const std::string& name);

// A widget's own picture: a sprite child that is not part of the widget's public children
// (no name), stretched to the widget's size.
void fitPicture(Sprite* sprite, const Size& box, float zoom = 1.0f);

}  // namespace engine::ui
