// The engine's media readers against the game's own built assets (QUORVEL_ASSET_DIR): the
// physics shapes the play needs, the particle burst the announcements use and the opening
// movie.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/media/VideoDecoder.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RecordingRenderer.h"

namespace engine {
namespace {

// Points the shared FileUtils at the built assets and the shared texture cache at a recording
// renderer. Both outlive a single test, so the old root and search paths are saved first and put
// back in TearDown.
class GameAssetsTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        files_ = FileUtils::getInstance();
        savedRoot_ = files_->getResourceRoot();
        savedPaths_ = files_->getSearchPaths();
        files_->setResourceRoot(QUORVEL_ASSET_DIR);
        files_->setSearchPaths({"M", "Particles"});
        TextureCache::getInstance()->setRenderer(&renderer_);
    }
    void TearDown() override {
        // The cache is emptied before its renderer is taken away, and it must let go of renderer_
        // before that member is destroyed with the fixture.
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        files_->setResourceRoot(savedRoot_);
        files_->setSearchPaths(savedPaths_);
        PhysicsShapeCache::getInstance()->removeAllShapes();
        DirectorTest::TearDown();
    }
    FileUtils* files_ = nullptr;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    test::RecordingRenderer renderer_;
};

TEST_F(GameAssetsTest, PlayShapesLoadOntoBodies) {
    auto* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile("Physics/GameMainScenePhysics.plist"));
    b2World world(b2Vec2(0, 0));
    for (const char* name :
         {"GameMainScene_ball", "GameMainScene_subtractionBall", "GameMainScene_BG"}) {
        b2BodyDef def;
        // Box2D gives a static body a mass of zero, so the mass check further down applies only to
        // the two dynamic bodies.
        def.type = std::string(name) == "GameMainScene_BG" ? b2_staticBody : b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        ASSERT_TRUE(cache->addFixturesToBody(body, name)) << name;
        EXPECT_NE(body->GetFixtureList(), nullptr) << name;
        if (def.type == b2_dynamicBody) {
            EXPECT_GT(body->GetMass(), 0) << name;
        }
    }
    const auto* ball = cache->getShape("GameMainScene_ball");
    ASSERT_TRUE(ball && ball->fixtures.size() == 1 && ball->fixtures[0].isCircle);
    // The radius is stored as a fraction of 960: 50 / 960 is about 0.052.
    EXPECT_NEAR(ball->fixtures[0].radius * 960, 50, 1e-3);
}

TEST_F(GameAssetsTest, StarBurstAndOpeningMovieOpen) {
    RefPtr<ParticleSystem> burst(ParticleSystem::create("StarBurst.plist"));
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->getTexture());
    EXPECT_GT(burst->getTotalParticles(), 0);

    VideoDecoder movie;
    // The decoder is given a full path, so the lookup below the resource root is done by files_
    // beforehand.
    ASSERT_TRUE(movie.open(files_->fullPathForFilename("OpeningMovie/OpeningMovie.mp4")));
    EXPECT_GT(movie.width(), 0);
    VideoFrame f;
    // Decoding one frame shows that the picture data can be read, and not just the file's header.
    EXPECT_TRUE(movie.nextFrame(f));
}

}  // namespace
}  // namespace engine
