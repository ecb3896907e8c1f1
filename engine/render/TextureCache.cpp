#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <cstdio>

#include "engine/core/AppIdentity.h"
#include "engine/core/MainQueue.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

namespace {

// A picture that is there but does not decode is drawn as nothing; the one line says which
// file to look at and what is wrong with it, and the program goes on.
void reportUnreadable(const std::string& path, const std::string& error) {
    std::fprintf(stderr, "%s: cannot draw the picture %s: %s; it is left out\n",
                 appIdentity().name.c_str(), path.c_str(), error.c_str());
}

// Decodes on whichever thread asks; a file that fails says so once.
std::shared_ptr<DecodedImage> decodeReporting(const std::string& path) {
    std::string error;
    auto image = std::make_shared<DecodedImage>(decodeImageFile(path, &error));
    if (!image->valid()) reportUnreadable(path, error);
    return image;
}

}  // namespace

struct TextureCache::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    bool quit = false;
    // Read and written on the main thread only: completions queued for a cache that has
    // since been destroyed must not touch it.
    bool cacheAlive = true;
};

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

TextureCache::TextureCache() : shared_(std::make_shared<Shared>()) {
    // The loader thread posts to the main queue until this cache joins it; making the queue
    // first makes it outlive a cache that is a static too.
    MainQueue::instance();
}

TextureCache::~TextureCache() {
    shared_->cacheAlive = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        shared_->queue.clear();
    }
    shared_->wake.notify_all();
    if (loader_.joinable()) loader_.join();
}

Renderer* TextureCache::currentRenderer() const {
    if (renderer_) return renderer_;
    Director* d = Director::peekInstance();
    return d ? d->getRenderer() : nullptr;
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture* TextureCache::upload(const std::string& key, int width, int height,
                              const std::uint8_t* rgba) {
    Renderer* r = currentRenderer();
    if (!r) return nullptr;
    RefPtr<Texture> t = r->createTexture(width, height, rgba, key);
    if (!t) return nullptr;
    Texture* raw = t.get();
    textures_[key] = std::move(t);
    return raw;
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (key.empty()) return nullptr;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    std::string error;
    DecodedImage image = decodeImageFile(key, &error);
    if (!image.valid()) {
        reportUnreadable(key, error);
        return nullptr;
    }
    return upload(key, image.width, image.height, image.rgba.data());
}

Texture* TextureCache::addImage(const std::string& key, int width, int height,
                                const std::uint8_t* rgba) {
    if (key.empty() || !rgba) return nullptr;
    return upload(key, width, height, rgba);
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    std::string key = keyFor(path);
    std::weak_ptr<Shared> weak = shared_;
    if (key.empty() || textures_.count(key)) {
        // Answered on the main queue too, so a caller sees the same order either way.
        MainQueue::instance().post([this, weak, key, cb = std::move(callback)] {
            auto s = weak.lock();
            if (!s || !s->cacheAlive || !cb) return;
            cb(key.empty() ? nullptr : getTextureForKey(key));
        });
        return;
    }
    auto& waiting = waiting_[key];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // already on its way

    if (decodeInline_) {
        postCompletion(key, decodeReporting(key));
        return;
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back({key, key});
    }
    if (!loader_.joinable()) loader_ = std::thread([this] { loaderLoop(); });
    shared_->wake.notify_one();
}

void TextureCache::loaderLoop() {
    // SDL keeps its error text per thread; a thread SDL did not start must hand it back
    // itself, or a decode that failed here leaves it behind.
    struct ThreadStorage {
        ~ThreadStorage() { SDL_TLSCleanup(); }
    } storage;
    std::shared_ptr<Shared> s = shared_;
    for (;;) {
        Request request;
        {
            std::unique_lock lock(s->mutex);
            s->wake.wait(lock, [&] { return s->quit || !s->queue.empty(); });
            if (s->quit) return;
            request = std::move(s->queue.front());
            s->queue.pop_front();
        }
        postCompletion(std::move(request.key), decodeReporting(request.fullPath));
    }
}

void TextureCache::postCompletion(std::string key, std::shared_ptr<DecodedImage> image) {
    std::weak_ptr<Shared> weak = shared_;
    MainQueue::instance().post([this, weak, key = std::move(key), image = std::move(image)] {
        auto alive = weak.lock();
        if (!alive || !alive->cacheAlive) return;
        Texture* texture = getTextureForKey(key);
        if (!texture && image->valid()) {
            texture = upload(key, image->width, image->height, image->rgba.data());
        }
        auto node = waiting_.extract(key);
        if (node.empty()) return;
        // Hold the texture while callbacks run: one of them may clear the cache.
        RefPtr<Texture> hold(texture);
        for (auto& cb : node.mapped()) {
            if (cb) cb(texture);
        }
    });
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    if (it == textures_.end()) {
        std::string key = keyFor(path);
        if (key.empty() || key == path) return nullptr;
        it = textures_.find(key);
        if (it == textures_.end()) return nullptr;
    }
    return it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) {
        std::string key = keyFor(path);
        if (!key.empty()) textures_.erase(key);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
