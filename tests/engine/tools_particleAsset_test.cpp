// The star burst as the asset build ships it: it loads with its own texture, draws additively,
// throws out stars and is over a moment later.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/RandomSource.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RecordingRenderer.h"

namespace engine {
namespace {

const std::string kBurst = std::string(QUORVEL_ASSET_DIR) + "/Particles/StarBurst.plist";

// Installs the fixture's own random source and renderer in global slots for the length of a test.
// Both are members that die with the fixture, so TearDown must empty those slots again.
class StarBurstAsset : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        RandomSource::setInstance(&random_);
        // Has to come before the particle system is created, since loading its texture goes
        // through this cache.
        TextureCache::getInstance()->setRenderer(&renderer_);
    }
    void TearDown() override {
        // Cached textures are dropped while the renderer that made them is still installed.
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        RandomSource::setInstance(nullptr);
        DirectorTest::TearDown();
    }
    // A fixed seed makes every run draw the same random sequence.
    RandomSource random_{7};
    test::RecordingRenderer renderer_;
};

TEST_F(StarBurstAsset, BurstsOnceWithItsOwnStarTexture) {
    ASSERT_TRUE(std::filesystem::exists(kBurst)) << kBurst << " is built by the assets target";
    RefPtr<ParticleSystem> burst(ParticleSystem::create(kBurst));
    ASSERT_TRUE(burst);
    EXPECT_NE(burst->getTexture(), nullptr)
        << "StarBurst_star.png should sit beside the definition";
    EXPECT_EQ(burst->getBlendMode(), BlendMode::Additive);
    int most = 0;
    // 240 steps of 1/60 s cover four seconds. The peak count is kept along the way because the
    // particles may be gone by the last step.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        burst->update(1.0f / 60.0f);
        most = std::max(most, burst->getParticleCount());
    }
    EXPECT_GT(most, 30) << "a burst throws out a crowd of stars";
    EXPECT_TRUE(burst->isFinished()) << "the burst is over after a few seconds";
}

}  // namespace
}  // namespace engine
