// The play scene on a small layout of its own: the nodes are found by the names of the
// play's layout, and the score text and its pop-ups behave as the player sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/TextBMFont.h"
#include "game/play/PlaySceneFixture.h"
#include "game/play/PlayText.h"

namespace {

using playtest::PlaySceneTest;

class GameMainSceneLayoutTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(dir_ / "csb" / "GameMainScene");
        fs::create_directories(dir_ / "fonts");
        for (const char* f : {"white_yellow.fnt", "white_yellow.png"}) {
            fs::copy_file(fs::path(QUORVEL_ASSET_DIR) / "M" / "BitmapFonts" / f,
                          dir_ / "fonts" / f);
        }
        std::ofstream(dir_ / "csb" / "GameMainScene" / "GameMainScene.csb") << R"({
  "layout": 1,
  "root": { "name": "root", "size": [640, 960], "children": [
    { "name": "GameMainScene_UI", "size": [640, 960], "children": [
      { "name": "GameMainScene_ballsContainer" },
      { "kind": "Layout", "name": "GameMainScene_effectsContainer", "size": [640, 960], "children": [
        { "name": "AddingPointsTextContainer" },
        { "kind": "TextBMFont", "name": "FingerText", "text": "", "font": "white_yellow.fnt" },
        { "kind": "TextBMFont", "name": "ComboText", "text": "", "font": "white_yellow.fnt" } ] },
      { "kind": "TextBMFont", "name": "GameMainScene_totalPoints", "text": "", "font": "white_yellow.fnt",
        "position": [420, 915] } ] } ] }
})";
        engine::FileUtils::getInstance()->setSearchPaths({"csb", "fonts"});
    }

    engine::ui::TextBMFont* shownPopUp(GameMainScene* scene) {
        engine::Node* box =
            scene->getEffectsContainer()->getChildByName("AddingPointsTextContainer");
        for (engine::Node* n : box->getChildren()) {
            auto* t = dynamic_cast<engine::ui::TextBMFont*>(n);
            if (t && t->isVisible()) return t;
        }
        return nullptr;
    }
};

TEST_F(GameMainSceneLayoutTest, TheScoreCountsUpInSixtyFramesAndThePopUpShowsTheGainWithCommas) {
    GameMainScene* scene = startPlaying();
    auto* score = dynamic_cast<engine::ui::TextBMFont*>(
        engine::findNodeByPath(scene->getUI(), "GameMainScene_totalPoints"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "0");
    ASSERT_NE(scene->getUI()
                  ->getChildByName("GameMainScene_effectsContainer")
                  ->getChildByName("GameMainScene_comboCountsLogo"),
              nullptr);  // "ComboText" renamed

    // 1,234 on the board, then a gain of 1,200.
    GameMainModel& model = scene->getModel();
    model.calculateTotalPoints(1234, 0);
    scene->checkPointsAndPopup(300, 400, 0, 0);
    score->setString("1,234");
    scene->DelaySetTotalPoints(1234);
    tick(200);  // the first pop-up flies off and goes back to its pool
    ASSERT_EQ(score->getString(), "1,234");
    ASSERT_EQ(shownPopUp(scene), nullptr);

    model.calculateTotalPoints(1200, 0);
    scene->checkPointsAndPopup(30, 400, 0, 0);
    engine::ui::TextBMFont* popUp = shownPopUp(scene);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getString(), "+1,200");
    EXPECT_FLOAT_EQ(popUp->getPositionX(), 70);  // x clamped to 80, less 10

    // The text waits for the pop-up to land, then adds 20 a frame.
    scene->DelaySetTotalPoints(2434);
    std::vector<long long> shown;
    for (int f = 0; f < 61; ++f) {
        tick(1);
        shown.push_back(PlayText::parseNumber(score->getString()));
    }
    EXPECT_EQ(shown[0], 1254);
    EXPECT_EQ(shown[1], 1274);
    EXPECT_EQ(shown[58], 2414);
    EXPECT_EQ(shown[59], 2434);
    EXPECT_EQ(shown[60], 2434);
    EXPECT_EQ(score->getString(), "2,434");
}

}  // namespace
