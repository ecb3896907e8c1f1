/*
 * Steps particle systems by hand and checks emission, ageing, movement, drawing and loading from a
 * definition file. A random source with a fixed seed and a renderer that records submissions
 * replace the shared ones, so that runs repeat and drawn vertices can be read back. The simulation
 * tests build a small config, attach the system to a parent node, call update for a chosen time
 * and then look at counts or single particles. The loading test writes its own picture and plist
 * into a temporary directory. The last test gives the base64 and gzip helpers intact and damaged
 * bytes.
 */
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RandomSource.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/RecordingRenderer.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticleTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // random_ and renderer_ are lent by address to process-wide objects, so TearDown has to
        // detach both before the members are destroyed.
        RandomSource::setInstance(&random_);
        TextureCache::getInstance()->setRenderer(&renderer_);
        parent_ = makeRef<Node>();
        // The test name in the path gives each test a directory of its own, which TearDown deletes
        // with its contents.
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel_particles_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The order matters: the particle systems below parent_ go first, then the cached
        // textures, then the renderer.
        parent_.reset();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        RandomSource::setInstance(nullptr);
        std::filesystem::remove_all(dir_);
        DirectorTest::TearDown();
    }

    // At 40 particles per second and a life of 0.3 s about 12 are alive at once, well below the
    // cap of 50. A duration of -1 makes the system emit until it is stopped.
    static ParticleSystemConfig burst(float duration) {
        ParticleSystemConfig c;
        c.duration = duration;
        c.maxParticles = 50;
        c.emissionRate = 40;
        c.life = 0.3f;
        c.startSize = 8;
        return c;
    }

    RandomSource random_{7};
    test::RecordingRenderer renderer_;
    RefPtr<Node> parent_;
    std::filesystem::path dir_;
};

TEST_F(ParticleTest, StopsEmittingAfterItsDurationAndRemovesItselfWhenTheLastParticleDies) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(burst(0.5f));
    ASSERT_TRUE(ps);
    ps->setAutoRemoveOnFinish(true);
    parent_->addChild(ps);
    // The parent drops the system when it removes itself; this reference keeps it alive for the
    // checks and the restart that follow.
    RefPtr<ParticleSystem> keep(ps);

    float t = 0;
    int peak = 0;
    // The limit on t turns a system that never stops into a failed check instead of an endless
    // loop.
    while (ps->isActive() && t < 2) {
        ps->update(kDt);
        t += kDt;
        peak = std::max(peak, ps->getParticleCount());
    }
    EXPECT_NEAR(t, 0.5f, kDt * 1.5f);
    EXPECT_GE(peak, 10);
    int previous = ps->getParticleCount();
    while (ps->getParent() && t < 2) {
        ps->update(kDt);
        t += kDt;
        EXPECT_LE(ps->getParticleCount(), previous) << "emitted after the duration";
        previous = ps->getParticleCount();
    }
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(ps->getParticleCount(), 0);
    // The last particle is born close to 0.5 s and lives 0.3 s, so the removal is due at about 0.8
    // s. The slack of 2.5 steps, about 0.04 s, allows for births and deaths falling on whole
    // frames.
    EXPECT_NEAR(t, 0.5f + 0.3f, kDt * 2.5f);  // the last particle lived its full life
    EXPECT_EQ(parent_->getChildrenCount(), 0u);

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    // Three steps are 0.05 s, in which 40 particles per second make two.
    ps->update(kDt * 3);
    EXPECT_GT(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, EndlessSystemStopsOnRequestAndStaysWithoutAutoRemove) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(burst(-1));
    parent_->addChild(ps);
    for (int i = 0; i < 300; ++i) ps->update(kDt);
    EXPECT_TRUE(ps->isActive());
    EXPECT_LE(ps->getParticleCount(), 50);
    ps->stopSystem();
    // 60 steps are 1 s, longer than the life of 0.3 s, so no particle from before the stop can be
    // left.
    for (int i = 0; i < 60; ++i) ps->update(kDt);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), parent_.get());
}

TEST_F(ParticleTest, MovesParticlesByGravityAndRadialRules) {
    ParticleSystemConfig g = burst(-1);
    // With one slot and a life of 10 s, particleAt(0) is the same particle throughout the test.
    g.maxParticles = 1;
    g.life = 10;
    g.speed = 100;
    g.angle = 90;
    g.gravity = {0, -100};
    ParticleSystem* ps = ParticleSystem::createWithConfig(g);
    ps->setPositionType(ParticleSystem::PositionType::Grouped);
    parent_->addChild(ps);
    ps->update(0.2f);  // emits, then moves by one step
    ASSERT_EQ(ps->getParticleCount(), 1);
    // This adds 0.5 s to the first 0.2 s. In exact motion the speed is then 100 - 70 = 30 and the
    // height 70 - 24.5 = 45.5; the bounds below are wider because the movement is computed in
    // steps.
    for (int i = 0; i < 30; ++i) ps->update(kDt);
    // v = 100 - 100 t: after ~0.7 s the particle still rises, and never drifts sideways.
    EXPECT_NEAR(ps->particleAt(0).pos.x, 0, 1e-3);
    EXPECT_GT(ps->particleAt(0).dir.y, 0);
    EXPECT_LT(ps->particleAt(0).dir.y, 100);
    EXPECT_GT(ps->particleAt(0).pos.y, 30);

    ParticleSystemConfig r = burst(-1);
    r.maxParticles = 1;
    r.life = 1;
    r.emitterType = ParticleSystemConfig::EmitterType::Radial;
    r.startRadius = 100;
    r.endRadius = 0;
    r.rotatePerSecond = 180;
    ParticleSystem* radial = ParticleSystem::createWithConfig(r);
    parent_->addChild(radial);
    radial->update(0.05f);
    for (int i = 0; i < 30; ++i) radial->update(kDt);
    ASSERT_EQ(radial->getParticleCount(), 1);
    // Born in the first step and moved by it: 0.55 s of its 1 s life from radius 100 to 0.
    EXPECT_NEAR(radial->particleAt(0).pos.length(), 45, 0.5);
}

// Moving the emitter after a particle is out: a free particle stays where it is on screen, a
// grouped one moves along.
TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterAndGroupedOnesFollow) {
    // Draws the system and averages its vertices. With a single particle this is the centre of its
    // quad, whatever the size. beginFrame comes first so that submission 0 belongs to this drawing
    // and not to the previous type's.
    auto drawnCentre = [&](ParticleSystem* ps) {
        renderer_.beginFrame({});
        ps->visit(renderer_, parent_->getNodeToWorldTransform());
        Vec2 sum;
        for (const Vertex& v : renderer_.submissions.at(0).vertices) sum += Vec2(v.x, v.y);
        return sum / static_cast<float>(renderer_.submissions[0].vertices.size());
    };
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        ParticleSystemConfig c = burst(-1);
        c.maxParticles = 1;
        c.life = 10;
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        ps->setPositionType(type);
        ps->setPosition(100, 100);
        parent_->addChild(ps);
        ps->update(0.1f);
        ASSERT_EQ(ps->getParticleCount(), 1);
        // No update follows the move, so the drawing alone has to tell the two types apart.
        ps->setPosition(300, 50);
        const Vec2 at = drawnCentre(ps);
        const Vec2 expected =
            type == ParticleSystem::PositionType::Free ? Vec2(100, 100) : Vec2(300, 50);
        EXPECT_NEAR(at.x, expected.x, 1e-3);
        EXPECT_NEAR(at.y, expected.y, 1e-3);
        ps->removeFromParent();
    }
}

// A definition as the designer writes it, with its picture embedded as base64 of gzip.
TEST_F(ParticleTest, LoadsADefinitionWithAnEmbeddedPictureAndDrawsAdditively) {
    // The remaining 60 bytes are zero, which gives one opaque white pixel and fifteen transparent
    // ones.
    const std::uint8_t px[4 * 4 * 4] = {255, 255, 255, 255};
    const std::string png = (dir_ / "dot.png").string();
    ASSERT_TRUE(writePng(png, px, 4, 4));
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    z_stream zs{};
    // 31 is the 15-bit window plus 16, which makes zlib write a gzip header and trailer instead of
    // its own wrapper.
    ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The spare 256 bytes leave room for the gzip framing and for data that does not shrink, so a
    // single deflate call can finish the stream.
    std::vector<unsigned char> gz(bytes.size() + 256);
    zs.next_in = reinterpret_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = gz.data();
    zs.avail_out = static_cast<uInt>(gz.size());
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    gz.resize(zs.total_out);
    deflateEnd(&zs);
    static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t i = 0; i < gz.size(); i += 3) {
        // Three bytes form a 24-bit group that is cut into four 6-bit indexes, with missing bytes
        // read as zero and marked by '='. For example "hi" gives the indexes 26, 6 and 36, so
        // "aGk=".
        std::uint32_t v = gz[i] << 16 | (i + 1 < gz.size() ? gz[i + 1] << 8 : 0) |
                          (i + 2 < gz.size() ? gz[i + 2] : 0);
        encoded += b64[(v >> 18) & 63];
        encoded += b64[(v >> 12) & 63];
        encoded += i + 1 < gz.size() ? b64[(v >> 6) & 63] : '=';
        encoded += i + 2 < gz.size() ? b64[v & 63] : '=';
        // i grows by 3, so this holds for every 19th group and breaks the text after each 76
        // characters; the decoder has to skip the breaks.
        if (i % 57 == 54) encoded += "\n";
    }
    const std::string plist = (dir_ / "StarBurst.plist").string();
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before create reads it. missing.png is never written, so the picture can only come from the
    // embedded data.
    std::ofstream(plist) << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
      <key>duration</key><real>-1</real><key>maxParticles</key><integer>30</integer>
      <key>particleLifespan</key><real>1.5</real><key>emitterType</key><integer>0</integer>
      <key>speed</key><real>50</real><key>angleVariance</key><real>360</real>
      <key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>0</real>
      <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
      <key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
      <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
      <key>textureFileName</key><string>missing.png</string>
      <key>textureImageData</key><string>)"
                         << encoded << R"(</string></dict></plist>)";

    ParticleSystem* ps = ParticleSystem::create(plist);
    ASSERT_TRUE(ps);
    EXPECT_FLOAT_EQ(ps->getConfig().emissionRate, 20.0f);  // derived: 30 particles per 1.5 s
    ASSERT_TRUE(ps->getTexture());
    EXPECT_EQ(ps->getTexture()->pixelWidth(), 4);
    // The blend pair 770 and 1 in the definition has to come out as this mode.
    EXPECT_EQ(ps->getBlendMode(), BlendMode::Additive);

    parent_->addChild(ps);
    for (int i = 0; i < 30; ++i) ps->update(kDt);
    const int n = ps->getParticleCount();
    ASSERT_GT(n, 0);
    renderer_.beginFrame({});
    ps->visit(renderer_, AffineTransform::identity());
    ASSERT_EQ(renderer_.submissions.size(), 1u);
    const auto& s = renderer_.submissions[0];
    EXPECT_EQ(s.texture, ps->getTexture());
    EXPECT_EQ(s.blend, BlendMode::Additive);
    // Each particle is a quad of 4 vertices, and 6 indices make two triangles of it. All particles
    // share one submission.
    EXPECT_EQ(s.vertices.size(), static_cast<std::size_t>(n) * 4);
    EXPECT_EQ(s.indices.size(), static_cast<std::size_t>(n) * 6);

    EXPECT_EQ(ParticleSystem::create((dir_ / "none.plist").string()), nullptr);
    std::ofstream(dir_ / "bad.plist")
        << "<plist><dict><key>textureImageData</key><string>!!</string></dict></plist>";
    // '!' is not a base64 character. Damaged picture data makes the whole definition fail, rather
    // than giving a system without a texture.
    EXPECT_EQ(ParticleSystem::create((dir_ / "bad.plist").string()), nullptr);
}

TEST(ParticleData, RejectsCorruptEmbeddedData) {
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(decodeBase64("ab$c", out));
    EXPECT_TRUE(decodeBase64("aGk=", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "hi");
    // The data starts like gzip and so counts as compressed, but the body cannot be inflated. It
    // must be refused, not handed on as it is.
    std::vector<std::uint8_t> fakeGzip = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3};
    EXPECT_FALSE(inflateIfCompressed(fakeGzip, out));
    std::vector<std::uint8_t> plain = {0x89, 'P', 'N', 'G'};
    // Without the gzip mark the bytes pass through unchanged. out is reused from the calls above,
    // so its content has to be replaced and not appended to.
    EXPECT_TRUE(inflateIfCompressed(plain, out));
    EXPECT_EQ(out, plain);
}

}  // namespace
}  // namespace engine
