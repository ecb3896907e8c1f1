#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"

namespace engine {

// Loaded textures by key (the file's full path). Pictures are found through FileUtils and
// uploaded through the renderer set here (by default the director's).
//
// addImageAsync decodes on one loader thread and uploads on the main thread: the upload and
// the callback run from engine::MainQueue, that is, inside a later Director::tick. Requests
// for a file already being loaded share its one decode.
//
// With decoding inline (fixed-step headless runs), addImageAsync decodes on the calling thread
// instead; the upload and the callback still come from the main queue at the next tick, so a
// load finishes at the same frame however busy the machine is.
class TextureCache {
  public:
    using Callback = std::function<void(Texture*)>;

    static TextureCache* getInstance();
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null means "the director's renderer at the time of the upload".
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    void setDecodeInline(bool decodeInline) { decodeInline_ = decodeInline; }
    bool decodesInline() const { return decodeInline_; }

    // The texture for a file, loading it now if needed; null when missing or undecodable.
    Texture* addImage(const std::string& path);
    // The callback gets the texture, or null when the file is missing or undecodable.
    void addImageAsync(const std::string& path, Callback callback);
    // Registers pixels under a key of the caller's choosing (rendered text, downloads).
    Texture* addImage(const std::string& key, int width, int height, const std::uint8_t* rgba);

    Texture* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

  private:
    struct Request {
        std::string key;
        std::string fullPath;
    };
    struct Shared;  // what the loader thread and queued completions share with the cache

    Renderer* currentRenderer() const;
    std::string keyFor(const std::string& path) const;
    Texture* upload(const std::string& key, int width, int height, const std::uint8_t* rgba);
    void loaderLoop();
    // Queues the upload of a decoded file and the callbacks waiting for it.
    void postCompletion(std::string key, std::shared_ptr<DecodedImage> image);

    Renderer* renderer_ = nullptr;
    bool decodeInline_ = false;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, std::vector<Callback>> waiting_;

    std::shared_ptr<Shared> shared_;
    std::thread loader_;
};

}  // namespace engine
