/*
 * Turns sprite-sheet property lists into named frames that share their sheet's texture. The
 * addSpriteFramesWithFile overloads differ only in where that texture comes from and meet in load,
 * which reads the list, settles the texture, then checks and stores the entries one by one. Two
 * maps carry the state: frames_ holds a reference to each frame by name, while framesOfFile_
 * remembers the names a sheet brought in and doubles as the record of loaded sheets. Names are
 * shared across sheets, so a later frame replaces an earlier one of the same name.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistGeometry.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/hero.plist" gives "ui/", a
// bare "hero.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, so "art.v2/hero" becomes
    // "art.v2/hero.png", not "art.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".png";
    }
    return path.substr(0, dot) + ".png";
}

struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

bool positive(const Size& s) {
    return s.width > 0 && s.height > 0;
}

// Reads one frame entry in the key sets sheet tools write: "frame"/"offset"/"sourceSize"
// (formats 1 and 2), "textureRect"/"spriteOffset"/"spriteSourceSize" (format 3) and plain
// numbers (format 0).
bool readFrame(const PlistValue& f, FrameData& out) {
    if (!f.isDict()) return false;
    if (f.find("frame")) {
        auto rect = parsePlistRect(f["frame"].asString());
        if (!rect) return false;
        out.rect = *rect;
        out.rotated = f["rotated"].asBool(false);
        out.offset = parsePlistPoint(f["offset"].asString()).value_or(Vec2{});
        // Only the rectangle is required. An offset that does not parse becomes zero, and a source
        // size that does not parse becomes the frame's own size, as for an untrimmed picture.
        out.original = parsePlistSize(f["sourceSize"].asString()).value_or(rect->size);
    } else if (f.find("textureRect")) {
        auto rect = parsePlistRect(f["textureRect"].asString());
        if (!rect) return false;
        out.rect = *rect;
        out.rotated = f["textureRotated"].asBool(false);
        out.offset = parsePlistPoint(f["spriteOffset"].asString()).value_or(Vec2{});
        out.original = parsePlistSize(f["spriteSourceSize"].asString()).value_or(rect->size);
    } else {
        // This form reads no rotation key, so rotated keeps its default of false.
        out.rect =
            Rect{f["x"].asFloat(), f["y"].asFloat(), f["width"].asFloat(), f["height"].asFloat()};
        out.offset = Vec2{f["offsetX"].asFloat(), f["offsetY"].asFloat()};
        out.original = Size{f["originalWidth"].asFloat(out.rect.size.width),
                            f["originalHeight"].asFloat(out.rect.size.height)};
    }
    return positive(out.rect.size) && positive(out.original);
}

// The rectangle carries the upright size, but a rotated frame lies on its side in the sheet. A 10
// by 40 frame at (100, 0) covers 40 by 10 pixels there, so the texture must be at least 140 wide.
bool insideTexture(const Rect& r, bool rotated, const Texture& t) {
    float w = rotated ? r.size.height : r.size.width;
    float h = rotated ? r.size.width : r.size.height;
    return r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= t.pixelWidth() &&
           r.origin.y + h <= t.pixelHeight();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = [] {
        static SpriteFrameCache cache;
        // Runs once, on the first getInstance call. The resolver needs no capture because cache
        // has static storage.
        SpriteFrame::setResolver(
            [](const std::string& name) { return cache.getSpriteFrameByName(name); });
        return &cache;
    }();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, nullptr, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return load(plist, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    // Null is refused here because load takes a null texture to mean that it should find one
    // itself.
    return texture && load(plist, texture, std::string());
}

bool SpriteFrameCache::load(const std::string& plist, Texture* texture,
                            const std::string& textureFile) {
    // Scenes load their sheets each time they are built; a loaded sheet is kept as it is.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPlist = files->fullPathForFilename(plist);
    if (fullPlist.empty()) return false;
    PlistValue root = loadPlistFile(fullPlist);
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) return false;

    if (!texture) {
        std::string file = textureFile;
        if (file.empty()) {
            // A name from the metadata is taken relative to the sheet's directory, whereas a
            // textureFile from the caller goes to addImage as given.
            const std::string& named = root["metadata"]["textureFileName"].asString();
            file = named.empty() ? withPngExtension(fullPlist) : directoryOf(fullPlist) + named;
        }
        texture = TextureCache::getInstance()->addImage(file);
        if (!texture) return false;
    }

    // The key is the plist string as the caller wrote it, not the full path, so the query and
    // remove calls must use the same spelling.
    std::vector<std::string>& names = framesOfFile_[plist];
    std::size_t added = 0;
    for (const auto& [name, entry] : frames.entries()) {
        FrameData d;
        if (!readFrame(entry, d) || !insideTexture(d.rect, d.rotated, *texture)) continue;
        frames_[name] = RefPtr<SpriteFrame>::adopt(
            new SpriteFrame(texture, d.rect, d.rotated, d.offset, d.original));
        names.push_back(name);
        ++added;
    }
    // Without this, a sheet with no usable frame would count as loaded and a later call would
    // return true. The erase ends the life of names, so it must not be used afterwards.
    if (added == 0 && names.empty()) framesOfFile_.erase(plist);
    return added > 0;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfFile_.count(plist) > 0;
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNamesFromFile(
    const std::string& plist) const {
    auto it = framesOfFile_.find(plist);
    return it == framesOfFile_.end() ? std::vector<std::string>() : it->second;
}

// Frames added here are not entered in any sheet's list. A null frame is ignored, and an existing
// name gets the new frame.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

// The pointer is borrowed: a caller that keeps it past the frame's removal from the cache needs
// its own reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it == framesOfFile_.end()) return;
    // The names are read out of the sheet's entry, so that entry goes last. Once it is gone, load
    // reads the file again.
    for (const std::string& name : it->second) frames_.erase(name);
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means that only frames_ still holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
