/*
 * Follows the opening from launch picture to movie to follow-up scene by advancing play time. The
 * tests leave the movie by a tap, by its end, by a pause or by a return to the foreground, and
 * check that the follow-up is asked for once however many of these events come. The counting route
 * returns no scene, so the opening stays up to receive later events; the last test swaps in a
 * route with a real scene.
 */
#include "game/scenes/OpeningScene.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/game/app/GameFrameFixture.h"

namespace quorvel::test {
namespace {

using engine::Vec2;

class OpeningSceneTest : public GameFrameTest {
  protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        // The follow-up stands in for the title scene: counted, and it leaves the opening up
        // so that later events can be seen to do nothing.
        app_.routes().title = [this](GameScene_Base::SceneType) -> engine::Scene* {
            ++followUps_;
            return nullptr;
        };
        ASSERT_TRUE(launch(640, 960));
        opening_ = dynamic_cast<OpeningScene*>(running()->getChildByName("OpeningScene"));
        ASSERT_NE(opening_, nullptr);
    }
    // Looks for a sprite directly under the opening, so it relies on the picture being the only
    // one there.
    bool pictureShown() const {
        for (engine::Node* child : opening_->getChildren()) {
            if (dynamic_cast<engine::Sprite*>(child)) return true;
        }
        return false;
    }

    OpeningScene* opening_ = nullptr;
    int followUps_ = 0;
};

TEST_F(OpeningSceneTest, PictureForTwoSecondsThenTheMovieOverTheWholeScreen) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(opening_->getTouchArea()->getContentSize().width, visible.width);
    EXPECT_EQ(opening_->getTouchArea()->getContentSize().height, visible.height);
    // The player is as wide as the launch size is high: 960, not 640.
    EXPECT_EQ(opening_->getVideoPlayer()->getContentSize().width, 960.0f);

    // 1.9 and then 0.2 more seconds land on either side of the two-second change.
    seconds(1.9f);
    EXPECT_TRUE(pictureShown());
    EXPECT_FALSE(opening_->isPlaying());
    // A tap on the picture does nothing.
    tap(Vec2(320, 480));
    seconds(0.2f);
    EXPECT_EQ(followUps_, 0);
    EXPECT_FALSE(pictureShown());
    EXPECT_TRUE(opening_->isPlaying());
    EXPECT_EQ(opening_->getVideoPlayer()->getFileName(), "OpeningMovie/OpeningMovie.mp4");
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(OpeningScene::kLaunchPicture),
              nullptr);
    seconds(0.5f);
    EXPECT_GT(opening_->getVideoPlayer()->getFramesShown(), 0);
}

TEST_F(OpeningSceneTest, TapDuringTheMovieLeadsOnOnce) {
    // Half a second into the movie.
    seconds(2.5f);
    ASSERT_TRUE(opening_->isPlaying());
    tap(Vec2(320, 480));
    EXPECT_EQ(followUps_, 1);
    EXPECT_FALSE(opening_->getTouchArea()->isTouchEnabled());
    tap(Vec2(320, 480));
    seconds(0.2f);  // the stop's own event is ignored
    EXPECT_EQ(followUps_, 1);
}

TEST_F(OpeningSceneTest, MovieEndLeadsOn) {
    // Two seconds of picture and a four-second movie.
    seconds(5.5f);
    EXPECT_EQ(followUps_, 0);
    // 5.5 seconds is just short of the end at about six; the remaining time gets at most 120
    // frames.
    ASSERT_TRUE(frameUntil([&] { return followUps_ > 0; }, 120));
    seconds(1);
    EXPECT_EQ(followUps_, 1);
}

TEST_F(OpeningSceneTest, PauseOrReturnToTheForegroundLeadOnOnce) {
    seconds(2.5f);
    opening_->getVideoPlayer()->pause();
    frame();
    EXPECT_EQ(followUps_, 1);
    app_.applicationDidEnterBackground();
    // The pause has already led on, so this return must not count again.
    app_.applicationWillEnterForeground();
    EXPECT_EQ(followUps_, 1);
}

TEST_F(OpeningSceneTest, ReturnToTheForegroundSkipsThePlayingMovie) {
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    EXPECT_EQ(followUps_, 0);  // still the picture: the movie starts as usual
    seconds(2.5f);
    ASSERT_TRUE(opening_->isPlaying());
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    EXPECT_EQ(followUps_, 1);
}

TEST_F(OpeningSceneTest, FollowUpSceneReplacesTheOpening) {
    // Replaced after the launch and still used, because the route is looked up when the movie is
    // left.
    app_.routes().title = [](GameScene_Base::SceneType) { return FrameTestScene::make(); };
    seconds(2.5f);
    tap(Vec2(320, 480));
    frame();
    EXPECT_EQ(running()->getChildByName("OpeningScene"), nullptr);
    EXPECT_NE(dynamic_cast<FrameTestScene*>(running()->getChildren().front()), nullptr);
}

}  // namespace
}  // namespace quorvel::test
