/*
 * Follows a picture from its file through decoding and the texture cache to sprite frames and
 * sprites, using real files under a temporary resource root. The fixture points the shared
 * FileUtils at that root and restores its settings afterwards, while most tests use the fixture's
 * own cache and a headless renderer. Asynchronous loads answer through the main queue, which runs
 * only when a test pumps it. The sprite sheet tests use the shared texture and frame caches, so
 * they drop frames first, then unused textures, and detach the renderer last.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/MainQueue.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A temporary resource root holding a 64x32 sheet: left half red, right half green.
class TextureCacheTest : public ::testing::Test {
  protected:
    // Writes the files first, then redirects the file lookup, and last gives the cache a renderer
    // to make textures with.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/quorvel-textures-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ + "/M");
        std::vector<std::uint8_t> px(64 * 32 * 4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = &px[(y * 64 + x) * 4];
                // Column 31 is the last red one and column 32 the first green one.
                p[0] = x < 32 ? 255 : 0;
                p[1] = x < 32 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        }
        ASSERT_TRUE(writePng(root_ + "/M/Sheet.png", px.data(), 64, 32));
        // An existing file that cannot be decoded, a different failure from a file that is
        // missing.
        std::ofstream(root_ + "/M/broken.png") << "not a picture";
        files_ = FileUtils::getInstance();
        // The old settings must be read before the setters below replace them, or TearDown would
        // have nothing to restore.
        savedPaths_ = files_->getSearchPaths();
        savedRoot_ = files_->getResourceRoot();
        files_->setResourceRoot(root_);
        // With this path a bare "Sheet.png" resolves to M/Sheet.png under the temporary root.
        files_->setSearchPaths({"M"});

        renderer_ = SdlRenderer::createHeadless(64, 64, SdlRenderer::Backend::Software);
        ASSERT_NE(renderer_, nullptr);
        cache_.setRenderer(renderer_.get());
    }
    // FileUtils is shared by the whole process, so later tests would otherwise look for their
    // files in a directory that no longer exists.
    void TearDown() override {
        files_->setResourceRoot(savedRoot_);
        files_->setSearchPaths(savedPaths_);
        fs::remove_all(root_);
    }

    // Runs main-queue work until the condition holds (the loader thread needs a moment).
    template <class Pred>
    bool pumpUntil(Pred done) {
        // Gives up after 500 rounds of at least 2 ms, about a second or more, so a load that never
        // answers fails the test instead of hanging it.
        for (int i = 0; i < 500 && !done(); ++i) {
            MainQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asking once more tells a met condition from a timeout, so callers can assert on the
        // result.
        return done();
    }

    std::string root_;
    FileUtils* files_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::string savedRoot_;
    // Declared before the cache, so the cache and the textures it holds are destroyed while the
    // renderer still exists.
    std::unique_ptr<SdlRenderer> renderer_;
    TextureCache cache_;
};

TEST_F(TextureCacheTest, SyncLoadsAreCachedByFullPathAndUnusedOnesCanBeDropped) {
    Texture* t = cache_.addImage("Sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelWidth(), 64);
    EXPECT_EQ(t->pixelHeight(), 32);
    EXPECT_EQ(t->key(), root_ + "/M/Sheet.png");
    // The short name and the full path reach the same entry, because the key is the resolved path.
    EXPECT_EQ(cache_.addImage(root_ + "/M/Sheet.png"), t);
    EXPECT_EQ(cache_.getTextureForKey("Sheet.png"), t);
    EXPECT_EQ(cache_.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache_.addImage("broken.png"), nullptr);

    // A second reference marks the texture as in use. Once it is gone the cache is the only
    // holder, and the next sweep may delete the texture, so `t` must not be used after that.
    RefPtr<Texture> held(t);
    cache_.removeUnusedTextures();
    // The size of one also shows that the missing and the broken picture left no entry behind.
    EXPECT_EQ(cache_.size(), 1u);  // still used by `held`
    held.reset();
    cache_.removeUnusedTextures();
    EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadsShareOneDecodeAndCompleteOnTheMainQueue) {
    const auto mainThread = std::this_thread::get_id();
    // The callbacks write to these locals by reference, so the test waits for all four answers
    // before it can return.
    std::vector<Texture*> got;
    bool missingAnswered = false;
    for (int i = 0; i < 3; ++i) {
        cache_.addImageAsync("Sheet.png", [&](Texture* t) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            got.push_back(t);
        });
    }
    cache_.addImageAsync("missing.png", [&](Texture* t) {
        EXPECT_EQ(t, nullptr);
        missingAnswered = true;
    });
    EXPECT_TRUE(got.empty());  // never inside the call itself
    // Nothing has run the queue up to here; the answers arrive inside this call, on the test's own
    // thread.
    ASSERT_TRUE(pumpUntil([&] { return got.size() == 3 && missingAnswered; }));
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[1], got[2]);
    EXPECT_EQ(cache_.size(), 1u);

    // A texture already loaded is answered through the queue as well.
    Texture* again = nullptr;
    cache_.addImageAsync("Sheet.png", [&](Texture* t) { again = t; });
    EXPECT_EQ(again, nullptr);
    // One run is enough, as the picture needs no further decoding.
    MainQueue::instance().runPending();
    EXPECT_EQ(again, got[0]);
}

// A picture that does not decode says which file and what is wrong with it; a sheet cut
// short in a copy reads as such, not as libpng's checksum complaint.
TEST_F(TextureCacheTest, UnreadablePicturesAreNamedWithWhatIsWrong) {
    std::string whole;
    {
        std::ifstream in(root_ + "/M/Sheet.png", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure the cut and the changed byte below leave the start of the file whole; a PNG's
    // signature and header chunk take the first 33 bytes.
    ASSERT_GT(whole.size(), 60u);
    // A PNG's closing chunk is 12 bytes long, so losing 20 removes it and 8 bytes of what comes
    // before.
    std::ofstream(root_ + "/M/cut.png", std::ios::binary) << whole.substr(0, whole.size() - 20);
    std::string damaged = whole;
    // XOR with a non-zero value is certain to change the byte while the length stays the same, so
    // this has to read as damage and not as a cut.
    damaged[whole.size() / 2] = static_cast<char>(damaged[whole.size() / 2] ^ 0x5A);
    std::ofstream(root_ + "/M/damaged.png", std::ios::binary) << damaged;
    std::ofstream(root_ + "/M/empty.png");
    struct Case {
        std::string file, says;
    };
    const Case cases[] = {
        {"cut.png",
         "the PNG file is cut short after " + std::to_string(whole.size() - 20) + " bytes"},
        {"damaged.png", "the PNG data is damaged"},
        {"broken.png", "not a picture this program reads"},
        {"empty.png", "the file is empty"},
        {"absent.png", "no such file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeImageFile(root_ + "/M/" + c.file, &error).valid()) << c.file;
        // rfind starting at position 0 matches only at the beginning, so a message may add detail
        // after the expected words.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.file << ": " << error;
    }

    ::testing::internal::CaptureStderr();
    // One failure goes through the synchronous load and one through the asynchronous load, since
    // both have to name the file.
    EXPECT_EQ(cache_.addImage("cut.png"), nullptr);
    bool answered = false;
    cache_.addImageAsync("empty.png", [&](Texture* t) {
        EXPECT_EQ(t, nullptr);
        answered = true;
    });
    // Wait for the answer before collecting the output, or the message about the asynchronous load
    // might not be written yet.
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The message carries the full path, though the load asked for the bare name.
    EXPECT_NE(
        said.find("cannot draw the picture " + root_ + "/M/cut.png: the PNG file is cut short"),
        std::string::npos)
        << said;
    EXPECT_NE(said.find("cannot draw the picture " + root_ + "/M/empty.png: the file is empty"),
              std::string::npos)
        << said;
}

TEST_F(TextureCacheTest, InlineDecodingFinishesEveryLoadAtTheNextRunOfTheQueue) {
    // What a fixed-step run relies on: no waiting on another thread, so the load lands in the
    // frame after the one that asked, however busy the machine is.
    cache_.setDecodeInline(true);
    // Empties the queue first, so the single run further down handles only the loads requested
    // here.
    MainQueue::instance().runPending();
    std::vector<Texture*> got;
    bool missingAnswered = false;
    for (int i = 0; i < 2; ++i)
        cache_.addImageAsync("Sheet.png", [&](Texture* t) { got.push_back(t); });
    cache_.addImageAsync("broken.png", [&](Texture* t) {
        EXPECT_EQ(t, nullptr);
        missingAnswered = true;
    });
    EXPECT_TRUE(got.empty());  // still never inside the call itself
    // One run without any waiting must finish all three loads; pumpUntil would hide a load that
    // came late.
    MainQueue::instance().runPending();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->pixelWidth(), 64);
    EXPECT_TRUE(missingAnswered);
    EXPECT_EQ(cache_.size(), 1u);
}

TEST_F(TextureCacheTest, AsyncCompletionForADestroyedCacheIsDropped) {
    bool called = false;
    {
        TextureCache shortLived;
        shortLived.setRenderer(renderer_.get());
        shortLived.addImageAsync("Sheet.png", [&](Texture*) { called = true; });
        // Gives the loader time to decode, so that a completion can already be queued when the
        // cache is destroyed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    MainQueue::instance().runPending();  // ASan catches a completion touching freed memory
    EXPECT_FALSE(called);
}

TEST_F(TextureCacheTest, SpriteSheetFramesBecomeSpritesAndMalformedFramesAreSkipped) {
    // red.png has every field, while green.png leaves out offset and rotation and must still load.
    // outside.png reaches column 40 + 28 = 68 of a sheet 64 wide, and garbled.png lacks a closing
    // brace.
    std::ofstream(root_ + "/M/Sheet.plist") << R"(<plist version="1.0"><dict>
      <key>frames</key><dict>
        <key>red.png</key><dict>
          <key>frame</key><string>{{2,2},{28,28}}</string><key>offset</key><string>{0,0}</string>
          <key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{28,28}}</string>
          <key>sourceSize</key><string>{28,28}</string></dict>
        <key>green.png</key><dict>
          <key>frame</key><string>{{34,2},{28,20}}</string><key>sourceSize</key><string>{28,20}</string></dict>
        <key>outside.png</key><dict>
          <key>frame</key><string>{{40,2},{28,20}}</string><key>sourceSize</key><string>{28,20}</string></dict>
        <key>garbled.png</key><dict><key>frame</key><string>{{1,2}</string></dict>
      </dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer>
        <key>textureFileName</key><string>Sheet.png</string><key>size</key><string>{64,32}</string></dict>
    </dict></plist>)";
    // The XML ends with its elements still open, so the file as a whole is unreadable.
    std::ofstream(root_ + "/M/Bad.plist") << "<plist><dict><key>frames</key>";

    // Frames and sprites find their texture through the shared cache, so the fixture's own cache
    // would not serve here.
    TextureCache* shared = TextureCache::getInstance();
    shared->setRenderer(renderer_.get());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Loading succeeds although two frames are bad: a bad frame is skipped by itself, and only an
    // unreadable or missing file fails the call.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Sheet.plist"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile("Bad.plist"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile("Missing.plist"));

    SpriteFrame* red = frames->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRectInPixels(), (Rect{2, 2, 28, 28}));
    EXPECT_EQ(frames->getSpriteFrameByName("green.png")->getOriginalSizeInPixels(), (Size{28, 20}));
    EXPECT_EQ(frames->getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("garbled.png"), nullptr);

    // At two pixels per design unit the 28 x 20 frame becomes a sprite of 14 x 10 units. The
    // factor belongs to the shared director, so it is set back to 1 below.
    Director::getInstance()->setContentScaleFactor(2.0f);
    Sprite* sprite = Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{14, 10}));
    Director::getInstance()->setContentScaleFactor(1.0f);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);

    // Dropping the sheet's frames lets the texture go.
    Texture* texture = red->getTexture();
    EXPECT_EQ(shared->getTextureForKey("Sheet.png"), texture);
    // The order matters from here on. The frames go first, then the pool lets go of the sprite,
    // and only then is the texture without users when the sweep looks at it.
    frames->removeSpriteFramesFromFile("Sheet.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("red.png"), nullptr);
    AutoreleasePool::current().drain();  // the sprite made above goes at the end of the frame
    shared->removeUnusedTextures();
    EXPECT_EQ(shared->getTextureForKey("Sheet.png"), nullptr);
    // The shared cache outlives this test's renderer and must not keep a pointer to it.
    shared->setRenderer(nullptr);
}

// Loads a sheet from the real asset directory, which the build has to supply as QUORVEL_ASSET_DIR.
TEST(SpriteSheetFromTheAssetBuilder, CommonSheetLoadsWithItsFrames) {
    FileUtils* files = FileUtils::getInstance();
    auto savedPaths = files->getSearchPaths();
    auto savedRoot = files->getResourceRoot();
    files->setResourceRoot(QUORVEL_ASSET_DIR);
    files->setSearchPaths({"M"});
    auto renderer = SdlRenderer::createHeadless(64, 64, SdlRenderer::Backend::Software);
    ASSERT_NE(renderer, nullptr);
    TextureCache::getInstance()->setRenderer(renderer.get());

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Common.plist"));
    SpriteFrame* bear = frames->getSpriteFrameByName("Common_bear1.png");
    ASSERT_NE(bear, nullptr);
    // Only a positive width is asked for, so the sheet can be repacked without changing this test.
    EXPECT_GT(bear->getRectInPixels().size.width, 0);

    // Same order as above: frames, textures, renderer. The local renderer is destroyed when the
    // test returns, so the shared cache has to let go of it before then.
    frames->removeSpriteFramesFromFile("Common.plist");
    TextureCache::getInstance()->removeUnusedTextures();
    TextureCache::getInstance()->setRenderer(nullptr);
    files->setResourceRoot(savedRoot);
    files->setSearchPaths(savedPaths);
}

}  // namespace
}  // namespace engine
