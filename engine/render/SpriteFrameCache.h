#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture;

// Sprite frames by name, loaded from sprite-sheet property lists. Frames of a sheet keep its
// texture alive; removing the sheet's frames lets removeUnusedTextures free it. Installs
// itself as the frame resolver behind Sprite::createWithSpriteFrameName.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // The texture is the sheet's metadata textureFileName next to the .plist (or the .plist's
    // name with ".png"). False when the file, its texture or every frame in it is unusable;
    // frames that are malformed on their own are skipped.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Names of the frames a loaded sheet added, in the sheet's order.
    std::vector<std::string> getSpriteFrameNamesFromFile(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t size() const { return frames_.size(); }

  private:
    bool load(const std::string& plist, Texture* texture, const std::string& textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;
};

}  // namespace engine
