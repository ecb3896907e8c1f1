/*
 * Plays a one-second test movie, first through the decoder alone and then through the player node
 * in a running scene. Time passes only through the director's ticks, so the tests can count ticks
 * to find out when pictures and events are due. The fixture records the player's events in order,
 * and the recording renderer keeps what was drawn. Events arrive on a tick after the call that
 * causes them, so tests tick before they look.
 */
#include "engine/media/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/RecordingRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// tests/data/media/red_then_blue.mp4: 64 x 36, 10 pictures per second for one second, the
// first five red and the last five blue (H.264, made with ffmpeg's colour source).
const std::string kMovie = std::string(QUORVEL_TEST_DATA_DIR) + "/media/red_then_blue.mp4";
// Sixty ticks make a second, so each picture of the movie lasts six ticks.
constexpr float kDt = 1.0f / 60.0f;

using Event = VideoPlayer::EventType;

class VideoPlayerTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director()->setRenderer(&renderer_);
        scene_ = Scene::create();
        player_ = VideoPlayer::create();
        player_->setContentSize({960, 960});
        player_->setPosition(320, 480);
        // The listener writes into the fixture, so TearDown drops the player while the fixture's
        // members still exist.
        player_->addEventListener([this](VideoPlayer*, Event e) { events_.push_back(e); });
        scene_->addChild(player_.get());
        director()->runWithScene(scene_.get());
        // A tick of zero length lets the director take up the new scene without using any movie
        // time.
        director()->tick(0);
    }
    void TearDown() override {
        player_.reset();
        scene_.reset();
        DirectorTest::TearDown();
    }

    // The director is handed this object's address. As a member it is destroyed only after
    // TearDown has finished.
    test::RecordingRenderer renderer_;
    RefPtr<Scene> scene_;
    RefPtr<VideoPlayer> player_;
    std::vector<Event> events_;
};

TEST(VideoDecoder, DecodesEveryPictureAtTheStreamSizeInOrder) {
    VideoDecoder dec;
    ASSERT_TRUE(dec.open(kMovie));
    EXPECT_EQ(dec.width(), 64);
    EXPECT_EQ(dec.height(), 36);
    EXPECT_NEAR(dec.frameInterval(), 0.1, 1e-9);
    VideoFrame f;
    std::vector<double> times;
    std::vector<std::uint8_t> firstPixel;
    while (dec.nextFrame(f)) {
        // Four bytes per pixel with no padding at the row ends. The check also protects the index
        // computed below.
        ASSERT_EQ(f.rgba.size(), 64u * 36u * 4u);
        times.push_back(f.time);
        // Row 18, column 32, the centre of the picture: (18 * 64 + 32) * 4 is byte 4736.
        const std::uint8_t* mid = &f.rgba[(18 * 64 + 32) * 4];
        firstPixel.insert(firstPixel.end(), mid, mid + 4);
    }
    ASSERT_EQ(times.size(), 10u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 0.1 * static_cast<double>(i), 1e-6);
    // Each picture adds four bytes, so index 0 is red in the first picture, and 36 and 38 are red
    // and blue in the tenth. The limits are loose because video compression does not keep colours
    // exact.
    EXPECT_GT(firstPixel[0], 200);  // red
    EXPECT_LT(firstPixel[2], 60);
    EXPECT_LT(firstPixel[36], 60);  // blue at the end
    EXPECT_GT(firstPixel[38], 200);
    EXPECT_FALSE(dec.nextFrame(f));

    VideoDecoder bad;
    EXPECT_FALSE(bad.open(std::string(QUORVEL_TEST_DATA_DIR) + "/media/none.mp4"));

    // Cut short: whatever opens ends early instead of failing hard.
    std::ifstream in(kMovie, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto cut = std::filesystem::temp_directory_path() / "quorvel_cut_movie.mp4";
    // One cut keeps a third of the file, the other loses only the last 200 bytes. Refusing to open
    // is acceptable for both; if the file opens, fewer than ten pictures may come out.
    for (std::size_t keep : {bytes.size() / 3, bytes.size() - 200}) {
        std::ofstream(cut, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(keep));
        VideoDecoder part;
        int n = 0;
        if (part.open(cut.string()))
            while (part.nextFrame(f) && n < 100) ++n;
        EXPECT_LT(n, 10);
    }
    std::filesystem::remove(cut);
}

TEST_F(VideoPlayerTest, PlaysToTheEndPacedByTheFrameTimeAndReportsCompletedOnce) {
    player_->setFileName(kMovie);
    player_->play();
    EXPECT_TRUE(events_.empty());  // delivered on the next tick
    int ticks = 0;
    int blueAt = -1;
    // The cap on ticks ends the loop if Completed does not arrive, so a fault fails the test
    // instead of hanging it.
    while (events_.size() < 2 && ticks < 200) {
        director()->tick(kDt);
        ++ticks;
        // The size is tested first because no picture need be shown yet; byte 2 is the blue value
        // of the first pixel.
        if (blueAt < 0 && player_->getShownFrame().rgba.size() > 2 &&
            player_->getShownFrame().rgba[2] > 200)
            blueAt = ticks;
    }
    ASSERT_EQ(events_, (std::vector<Event>{Event::Playing, Event::Completed}));
    EXPECT_EQ(player_->getFramesShown(), 10);
    // Picture 5 (the first blue one) is due at 0.5 s; the end comes one interval after the last.
    EXPECT_NEAR(blueAt, 30, 1);
    // Ten pictures of 0.1 s are 60 ticks. One tick of slack allows for rounding in the summed
    // frame times.
    EXPECT_NEAR(ticks, 60, 1);
    // The last picture stays up after the movie completes, whereas stop() removes the texture.
    ASSERT_TRUE(player_->getTexture());
    EXPECT_EQ(player_->getTexture()->pixelWidth(), 64);
    EXPECT_EQ(player_->getTexture()->pixelHeight(), 36);
    EXPECT_FALSE(player_->isPlaying());

    // Letterboxed: 64 x 36 into 960 x 960 is 960 x 540, centred on the node's position.
    EXPECT_EQ(player_->pictureRect(), Rect(0, 210, 960, 540));
    // Without this flag the test would pass even if the picture had never been submitted.
    bool drawn = false;
    for (const auto& s : renderer_.submissions)
        if (s.texture == player_->getTexture()) {
            drawn = true;
            EXPECT_FLOAT_EQ(s.vertices[0].x, 320 - 480);
            EXPECT_FLOAT_EQ(s.vertices[0].y, 480 - 270);
            EXPECT_FLOAT_EQ(s.vertices[2].y, 480 + 270);
        }
    EXPECT_TRUE(drawn);
    // Further ticks after the end must not report Completed again.
    for (int i = 0; i < 10; ++i) director()->tick(kDt);
    EXPECT_EQ(events_.size(), 2u);
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndStopEndsPlayback) {
    player_->setFileName(kMovie);
    player_->play();
    for (int i = 0; i < 12; ++i) director()->tick(kDt);
    player_->pause();
    const int shown = player_->getFramesShown();
    // Two seconds, twice the length of the movie, so a player that kept running would certainly
    // show more pictures.
    for (int i = 0; i < 120; ++i) director()->tick(kDt);
    EXPECT_EQ(player_->getFramesShown(), shown);
    player_->resume();
    // Gives the second Playing event a tick of its own before stop() is called.
    director()->tick(kDt);
    player_->stop();
    // Long enough to reach the end of the movie, so the event list also proves that a stopped
    // player does not report Completed.
    for (int i = 0; i < 120; ++i) director()->tick(kDt);
    EXPECT_EQ(events_,
              (std::vector<Event>{Event::Playing, Event::Paused, Event::Playing, Event::Stopped}));
    EXPECT_EQ(player_->getTexture(), nullptr);
}

TEST_F(VideoPlayerTest, AFileThatCannotBeOpenedReportsCompletedOnTheNextTick) {
    // A missing file, an empty name and a path that is not a movie all end the same way: no
    // Playing, just one Completed. Code that waits for the end of a movie therefore goes on. One
    // player serves all three, so a failure must leave it usable.
    for (const char* name : {"OpeningMovie/none.mp4", "", "../CMakeLists.txt"}) {
        events_.clear();
        player_->setFileName(name);
        player_->play();
        EXPECT_TRUE(events_.empty());
        director()->tick(kDt);
        EXPECT_EQ(events_, std::vector<Event>{Event::Completed}) << name;
        director()->tick(kDt);
        EXPECT_EQ(events_.size(), 1u);
    }
}

}  // namespace
}  // namespace engine
