#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Sprite;
}  // namespace engine

// An avatar: shows a local placeholder at once, downloads the picture behind imageUrl and
// swaps the placeholder for it, stretched to the placeholder's size. A failed download is
// retried TRY_TIMES times, at once. The downloaded texture belongs to this one layer and is
// dropped from the texture cache when the layer goes.
class RequestImageAndAutoSwitchSpritesLayer : public engine::Layer {
  public:
    static constexpr int TRY_TIMES = 3;
    // Pictures are small avatars; a reply or picture beyond these bounds is refused (and
    // counts as a failed attempt) rather than decoded into a huge texture.
    static constexpr std::size_t kMaxPictureBytes = 1u << 20;
    static constexpr int kMaxPictureSide = 1024;

    static RequestImageAndAutoSwitchSpritesLayer* create(const std::string& imageUrl,
                                                         engine::Sprite* placeholder, float delay);

    bool init(const std::string& url, engine::Sprite* placeholderSprite, float delaySeconds);
    void execDelay();
    void loadImage();
    void callBackHttpRequest(engine::HttpClient* client, engine::HttpResponse* response);

    int getTryCount() const { return tryCount; }
    bool isDownloading() const { return downloading; }

    // Whether the first bytes of a PNG announce a picture within the side bound (the decoding
    // checks the header of every format it takes again).
    static bool pngHeaderWithinBounds(const std::uint8_t* data, std::size_t size);

  protected:
    RequestImageAndAutoSwitchSpritesLayer() = default;
    ~RequestImageAndAutoSwitchSpritesLayer() override;

  private:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);

    bool showPicture(engine::HttpResponse* response);
    void endDownload();

    std::string imageUrl;
    engine::Sprite* placeholder = nullptr;
    float delay = 0;
    int tryCount = 0;
    bool downloading = false;
};
