// Avatars: the placeholder first, the downloaded picture stretched over it, retries, refusals
// and the texture dropped with the layer.
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/network/LoopbackHttpServer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/net/NetFixture.h"

namespace nettest {
namespace {

using quorvel_test::LoopbackHttpServer;
using Layer = RequestImageAndAutoSwitchSpritesLayer;

std::string pngBytes(int w, int h, const std::string& dir) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
    const std::string path = dir + "/pic.png";
    engine::writePng(path, rgba.data(), w, h);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A PNG signature and header announcing a picture far larger than any avatar.
std::string hugePngHeader() {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x13\x88\0\0\x13\x88\x08\x06\0\0\0", 29);
    return s + std::string(64, '\0');
}

// A reply with exactly this content type (the scripted server's own default names JSON).
std::string reply(int status, const std::string& body, const std::string& contentType) {
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

class AvatarTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        png_ = pngBytes(100, 50, dir_);
    }
    engine::Sprite* placeholder() {
        placeholderTexture_ = renderer_.createTexture(60, 60, nullptr, "avatar-placeholder");
        return engine::Sprite::createWithTexture(placeholderTexture_.get());
    }
    engine::RefPtr<Layer> make(const std::string& url) {
        engine::RefPtr<Layer> layer(Layer::create(url, placeholder(), 0));
        engine::AutoreleasePool::current().drain();
        return layer;
    }
    bool finished(Layer* layer) {
        return pumpUntil([layer] { return !layer->isDownloading(); });
    }

    std::atomic<int> hits_{0};
    std::string png_;
    engine::RefPtr<engine::Texture> placeholderTexture_;
    LoopbackHttpServer pics_{
        [this](const LoopbackHttpServer::Request& r) -> std::optional<std::string> {
            ++hits_;
            if (r.target == "/pic.png") return reply(200, png_, "image/png");
            if (r.target == "/json") return reply(200, png_, "application/json; charset=utf-8");
            if (r.target == "/huge.png") return reply(200, hugePngHeader(), "image/png");
            if (r.target == "/garbage.png") return reply(200, "not a picture", "image/png");
            if (r.target == "/empty.png") return reply(200, "", "image/png");
            return reply(404, "", "text/html");
        }};
};

TEST_F(AvatarTest, EmptyUrlShowsOnlyThePlaceholderAndAsksNothing) {
    auto layer = make("");
    EXPECT_FALSE(layer->isDownloading());
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(hits_, 0);
    EXPECT_EQ(layer->getChildren().size(), 1u);
    EXPECT_EQ(layer->getChildByName("new"), nullptr);
}

TEST_F(AvatarTest, FailedDownloadsAreTriedFourTimesThenThePlaceholderStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"/missing.png", "404"},
        {"/json", "a JSON reply even with status 200"},
        {"/huge.png", "a picture beyond the size bound"},
        {"/garbage.png", "a body that is no picture"},
        {"/empty.png", "an empty body"},
    };
    for (const auto& [path, what] : cases) {
        SCOPED_TRACE(what);
        hits_ = 0;
        auto layer = make(pics_.url(path));
        ASSERT_TRUE(finished(layer.get()));
        EXPECT_EQ(hits_, 4);
        EXPECT_EQ(layer->getTryCount(), Layer::TRY_TIMES);
        EXPECT_EQ(layer->getChildByName("new"), nullptr);
        EXPECT_EQ(layer->getChildren().size(), 1u);
    }
}

TEST_F(AvatarTest, PictureIsStretchedOverThePlaceholderAndItsTextureGoesWithTheLayer) {
    auto layer = make(pics_.url("/pic.png"));
    ASSERT_TRUE(finished(layer.get()));
    auto* picture = layer->getChildByName<engine::Sprite>("new");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(layer->getChildren().size(), 1u);  // the placeholder is gone
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.2f);
    const std::string key = picture->getTexture()->key();
    ASSERT_NE(engine::TextureCache::getInstance()->getTextureForKey(key), nullptr);
    layer.reset();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(key), nullptr);
}

// Counts its own end, so a test sees when the last hold on it goes.
class CountedLayer : public RequestImageAndAutoSwitchSpritesLayer {
  public:
    static inline int destroyed = 0;
    ~CountedLayer() override { ++destroyed; }
};

TEST_F(AvatarTest, DetachedLayerStaysAliveUntilItsDownloadEnds) {
    CountedLayer::destroyed = 0;
    engine::createAutoreleased<CountedLayer>(pics_.url("/pic.png"), placeholder(), 0.0f);
    engine::AutoreleasePool::current().drain();  // nobody but the layer itself holds it now
    EXPECT_EQ(CountedLayer::destroyed, 0);
    ASSERT_TRUE(pumpUntil([] { return CountedLayer::destroyed == 1; }));
    EXPECT_EQ(hits_, 1);
}

TEST_F(AvatarTest, AvatarOfTheStandInServer) {
    startServer(true);
    auto real = make("http://127.0.0.1:" + std::to_string(server_.port()) + "/avatar/pl_hana.png");
    ASSERT_TRUE(finished(real.get()));
    auto* picture = real->getChildByName<engine::Sprite>("new");
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), 60.0f, 1e-3);
    EXPECT_NEAR(picture->getContentSize().height * picture->getScaleY(), 60.0f, 1e-3);
}

}  // namespace
}  // namespace nettest

namespace nettest {
namespace {

std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    }
    return s + std::string("\x08\x06\0\0\0", 5);
}

TEST(AvatarBounds, PngHeaderIsJudgedBeforeDecoding) {
    const std::pair<std::string, bool> cases[] = {
        {pngHeader(100, 50), true},
        {pngHeader(1024, 1024), true},
        {pngHeader(1025, 10), false},
        {pngHeader(10, 70000), false},
        {pngHeader(0xFFFFFFFFu, 1), false},
        {std::string("\xFF\xD8\xFF\xE0 JPEG data follows here....", 30), true},
        {std::string("\x89PNG", 4), true},
    };
    for (const auto& [bytes, within] : cases) {
        EXPECT_EQ(RequestImageAndAutoSwitchSpritesLayer::pngHeaderWithinBounds(
                      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  within);
    }
}

}  // namespace
}  // namespace nettest
