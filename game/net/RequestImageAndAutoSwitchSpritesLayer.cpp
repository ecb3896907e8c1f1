/*
 * Downloads a picture and puts it in the place of a placeholder sprite. init() starts the work
 * through execDelay() and loadImage(); the reply comes back to callBackHttpRequest(), which lets
 * showPicture() check, decode and swap, and calls loadImage() again after a failure. The layer
 * holds a reference to itself from init() until endDownload(), and the downloading flag marks that
 * span.
 */
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"

#include <atomic>
#include <cstring>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/OutsidePicture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kPictureName = "new";

// Each layer downloads its own copy; a key of its own keeps the copies apart in the cache.
std::string textureKeyFor(const std::string& url) {
    // The counter makes keys differ even for one address, so a layer that removes its texture
    // leaves another layer's copy in the cache.
    static std::atomic<unsigned long> counter{0};
    return "remote-image:" + std::to_string(++counter) + ":" + url;
}

// Case-sensitive search through the whole header text; showPicture() counts a match as a failed
// attempt.
bool headerNamesJson(const std::string& header) {
    return header.find("json") != std::string::npos;
}

}  // namespace

RequestImageAndAutoSwitchSpritesLayer* RequestImageAndAutoSwitchSpritesLayer::create(
    const std::string& imageUrl, engine::Sprite* placeholder, float delay) {
    return engine::createAutoreleased<RequestImageAndAutoSwitchSpritesLayer>(imageUrl, placeholder,
                                                                             delay);
}

bool RequestImageAndAutoSwitchSpritesLayer::init(const std::string& url,
                                                 engine::Sprite* placeholderSprite,
                                                 float delaySeconds) {
    if (!engine::Layer::init()) return false;
    imageUrl = url;
    placeholder = placeholderSprite;
    delay = delaySeconds;
    if (placeholder) addChild(placeholder);
    if (!imageUrl.empty()) {
        // Kept alive until the download ends, even when its row goes away meanwhile.
        retain();
        // Set before execDelay(), which may send the request at once: callBackHttpRequest()
        // ignores replies while the flag is false.
        downloading = true;
        execDelay();
    }
    return true;
}

RequestImageAndAutoSwitchSpritesLayer::~RequestImageAndAutoSwitchSpritesLayer() {
    if (engine::Node* picture = getChildByName(kPictureName)) {
        // This reference keeps the texture alive while its sprite is removed, so the pointer
        // handed to the cache is still valid.
        engine::RefPtr<engine::Texture> texture;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(picture)) texture = sprite->getTexture();
        removeChild(picture);
        if (texture) engine::TextureCache::getInstance()->removeTexture(texture.get());
    }
}

void RequestImageAndAutoSwitchSpritesLayer::execDelay() {
    if (delay <= 0) {
        loadImage();
        return;
    }
    scheduleOnce([this](float) { loadImage(); }, delay,
                 "RequestImageAndAutoSwitchSpritesLayer_delay");
}

void RequestImageAndAutoSwitchSpritesLayer::loadImage() {
    engine::RefPtr<engine::HttpRequest> request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl(imageUrl);
    // A picture is a plain GET without credentials; picture hosts commonly redirect.
    request->setFollowRedirects(true);
    // The callback captures the bare layer pointer; the reference taken in init() keeps it valid
    // until endDownload().
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            callBackHttpRequest(client, response);
        });
    engine::HttpClient::getInstance()->send(request.get());
}

bool RequestImageAndAutoSwitchSpritesLayer::pngHeaderWithinBounds(const std::uint8_t* data,
                                                                  std::size_t size) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the 8-byte signature, the first chunk's length and type (4 each), then width
    // at 16 and height at 20, so be32() stays inside the data.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0)
        return true;  // not a PNG: judged after decoding
    auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(data[at]) << 24 |
               static_cast<std::uint32_t>(data[at + 1]) << 16 |
               static_cast<std::uint32_t>(data[at + 2]) << 8 |
               static_cast<std::uint32_t>(data[at + 3]);
    };
    // PNG stores numbers with the highest byte first: 00 00 04 00 reads as 1024 and passes, 00 00
    // 04 01 as 1025 and is refused.
    const std::uint32_t width = be32(16);
    const std::uint32_t height = be32(20);
    return width <= static_cast<std::uint32_t>(kMaxPictureSide) &&
           height <= static_cast<std::uint32_t>(kMaxPictureSide);
}

bool RequestImageAndAutoSwitchSpritesLayer::showPicture(engine::HttpResponse* response) {
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) return false;
    const std::vector<char>& body = response->getResponseData();
    if (body.empty() || headerNamesJson(response->getResponseHeader())) return false;
    if (body.size() > kMaxPictureBytes) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    if (!pngHeaderWithinBounds(bytes, body.size())) return false;

    // Only PNG, JPEG and GIF whose headers announce a picture within the bound are decoded.
    engine::DecodedImage image = engine::decodeOutsidePicture(bytes, body.size(), kMaxPictureSide);
    if (!image.valid() || image.width > kMaxPictureSide || image.height > kMaxPictureSide)
        return false;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(
        textureKeyFor(imageUrl), image.width, image.height, image.rgba.data());
    if (!texture) return false;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    if (!sprite) {
        // The texture is already in the cache but no sprite will carry it, so the destructor could
        // not find it later.
        engine::TextureCache::getInstance()->removeTexture(texture);
        return false;
    }
    const engine::Size target = placeholder ? placeholder->getContentSize() : getContentSize();
    const engine::Size size = sprite->getContentSize();
    // Each axis scales by itself: a 200x100 picture over a 100x100 placeholder gets 0.5 and 1. The
    // test avoids dividing by zero.
    if (size.width > 0 && size.height > 0)
        sprite->setScale(target.width / size.width, target.height / size.height);
    if (placeholder) {
        // Position and anchor are copied first, since removing the placeholder may free it.
        sprite->setPosition(placeholder->getPosition());
        sprite->setAnchorPoint(placeholder->getAnchorPoint());
        removeChild(placeholder, true);
        placeholder = nullptr;
    }
    addChild(sprite, 0, std::string(kPictureName));
    return true;
}

void RequestImageAndAutoSwitchSpritesLayer::callBackHttpRequest(engine::HttpClient*,
                                                                engine::HttpResponse* response) {
    if (!downloading) return;
    if (showPicture(response)) {
        endDownload();
        return;
    }
    // tryCount counts retries, not requests: the first attempt plus three retries make four
    // requests at most.
    if (tryCount >= TRY_TIMES) {
        endDownload();  // the placeholder stays for good
        return;
    }
    ++tryCount;
    loadImage();
}

void RequestImageAndAutoSwitchSpritesLayer::endDownload() {
    // Written before release(), after which the layer may no longer exist; callers return right
    // after this call.
    downloading = false;
    release();  // may delete this layer when nothing else holds it
}
