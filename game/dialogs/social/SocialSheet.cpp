/*
 * Adds the menu's sprite sheet to the shared frame cache, and does nothing when the cache already
 * holds it.
 */
#include "game/dialogs/social/SocialSheet.h"

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace SocialSheet {

void ensureLoaded() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::string plist = std::string(kName) + ".plist";
    if (frames->isSpriteFramesWithFileLoaded(plist)) return;
    // A missing plist ends the call quietly, with no frames added.
    if (!engine::FileUtils::getInstance()->isFileExist(plist)) return;
    frames->addSpriteFramesWithFile(plist, std::string(kName) + ".png");
}

}  // namespace SocialSheet
