/*
 * Loads layouts from real files, builds node trees and timelines from them, and plays the
 * timelines frame by frame. The fixture writes one good and one broken layout to a temp folder and
 * points the shared FileUtils at it, so tests name layouts by a path below the search folder.
 * Nodes are then fetched by their name path and compared with the JSON. Timeline tests add the
 * tree to the scene, run the timeline on its root and only then choose the frames to play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UiFixture.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The tests rely on these numbers. The window rests at y 480 but its track starts it at 630, a
// slide of 150 over 30 frames, while opacity goes from 0 to 255. Sparkle is hidden until frame 10.
// The last track names a node that is not in the tree, and the timeline must still load and play
// the other tracks.
const char* kDialog = R"({
  "layout": 1,
  "root": { "name": "ModalLayer_UI", "size": [640, 960], "children": [
    { "kind": "Layout", "name": "BlackFilter", "size": [640, 960], "backgroundColor": "#00000099", "touchEnabled": true },
    { "name": "PageContainer", "children": [
      { "name": "Window", "position": [320, 480], "children": [
        { "kind": "Button", "name": "closeButton", "size": [80, 80], "title": "とじる", "tag": 5, "z": 2 },
        { "kind": "CheckBox", "name": "Check", "size": [40, 40], "enabled": false },
        { "kind": "Text", "name": "Message", "text": "こんにちは", "fontSize": 28, "size": [300, 100], "hAlign": "center" },
        { "kind": "TextBMFont", "name": "Score", "text": "123" },
        { "kind": "ImageView", "name": "Icon", "size": [64, 64], "opacity": 128, "rotation": 45 },
        { "kind": "LoadingBar", "name": "Gauge", "percent": 30 },
        { "kind": "ListView", "name": "ListView", "size": [400, 300] },
        { "kind": "ParticleSystem", "name": "Sparkle", "file": "sparkle.plist", "visible": false }
      ] } ] } ] },
  "timeline": { "duration": 30, "tracks": [
    { "node": "PageContainer/Window", "property": "position",
      "keys": [ { "frame": 0, "value": [320, 630] }, { "frame": 30, "value": [320, 480], "ease": "out" } ] },
    { "node": "PageContainer/Window", "property": "opacity",
      "keys": [ { "frame": 0, "value": 0 }, { "frame": 30, "value": 255 } ] },
    { "node": "PageContainer/Window/Sparkle", "property": "visible",
      "keys": [ { "frame": 0, "value": false }, { "frame": 10, "value": true } ] },
    { "node": "PageContainer/Window/Gone", "property": "rotation", "keys": [ { "frame": 0, "value": 90 } ] } ] }
})";

class LayoutLoaderTest : public test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps two test runs on the same machine from sharing a folder.
        dir_ = fs::temp_directory_path() / ("layoutloader_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "csb/ModalLayer");
        std::ofstream(dir_ / "csb/ModalLayer/Test.csb") << kDialog;
        // Valid JSON with an unknown kind, so the failure comes from the layout rules and not from
        // the JSON syntax.
        std::ofstream(dir_ / "csb/ModalLayer/Broken.csb")
            << R"({"layout": 1, "root": {"kind": "Nope"}})";
        // FileUtils is one shared instance, so its paths are kept here and put back in TearDown
        // for the tests that follow.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        savedRoot_ = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(dir_.string());
        // With this search path "ModalLayer/Test.csb" resolves to csb/ModalLayer/Test.csb below
        // the temp folder.
        FileUtils::getInstance()->setSearchPaths({"csb"});
        // The files are written again for each test under the same names, so nothing cached from
        // an earlier test may be used.
        LayoutLoader::clearCache();
    }
    // Undoes SetUp: the cache and the shared paths go back before the folder is deleted, and the
    // base fixture is torn down last.
    void TearDown() override {
        LayoutLoader::clearCache();
        FileUtils::getInstance()->setResourceRoot(savedRoot_);
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        fs::remove_all(dir_);
        UiTest::TearDown();
    }
    fs::path dir_;
    std::vector<std::string> savedPaths_;
    std::string savedRoot_;
};

TEST_F(LayoutLoaderTest, BuildsEveryKindAndFindsNodesByNamePath) {
    Node* root = LayoutLoader::createNode("ModalLayer/Test.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "ModalLayer_UI");
    // Paths start below the root, so the root's own name is not part of them. The type argument
    // makes the lookup return null when the node is of another kind.
    auto* close = findNodeByPath<ui::Button>(root, "PageContainer/Window/closeButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTitleText(), "とじる");
    EXPECT_EQ(close->getTag(), 5);
    EXPECT_EQ(close->getLocalZOrder(), 2);
    // The JSON does not mention touch for this button; taking touches is the default for its kind.
    EXPECT_TRUE(close->isTouchEnabled());
    EXPECT_FALSE(findNodeByPath<ui::CheckBox>(root, "PageContainer/Window/Check")->isEnabled());
    auto* msg = findNodeByPath<ui::Text>(root, "PageContainer/Window/Message");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->getString(), "こんにちは");
    EXPECT_EQ(msg->getContentSize(), Size(300, 100));
    EXPECT_NE(findNodeByPath<ui::TextBMFont>(root, "PageContainer/Window/Score"), nullptr);
    auto* icon = findNodeByPath<ui::ImageView>(root, "PageContainer/Window/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_FLOAT_EQ(icon->getRotation(), 45);
    EXPECT_FLOAT_EQ(
        findNodeByPath<ui::LoadingBar>(root, "PageContainer/Window/Gauge")->getPercent(), 30);
    EXPECT_NE(findNodeByPath<ui::ListView>(root, "PageContainer/Window/ListView"), nullptr);
    Node* sparkle = findNodeByPath(root, "PageContainer/Window/Sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(sparkle->isVisible());
    // An empty path means the starting node itself, and empty parts from doubled or trailing
    // slashes are skipped.
    EXPECT_EQ(findNodeByPath(root, ""), root);
    EXPECT_EQ(findNodeByPath(root, "PageContainer//Window/"),
              findNodeByPath(root, "PageContainer/Window"));
}

TEST_F(LayoutLoaderTest, MissingNamesAndFilesGiveNullNotACrash) {
    Node* root = LayoutLoader::createNode("ModalLayer/Test.csb");
    ASSERT_NE(root, nullptr);
    // Each part must name a direct child. "Window" alone fails although such a node exists further
    // down, because the lookup does not search the whole tree.
    const char* missing[] = {"Nope", "PageContainer/Nope",
                             "PageContainer/Window/closeButton/Deeper", "Window"};
    for (const char* path : missing) EXPECT_EQ(findNodeByPath(root, path), nullptr) << path;
    EXPECT_EQ(findNodeByPath(nullptr, "PageContainer"), nullptr);
    // Right name, wrong kind.
    EXPECT_EQ(findNodeByPath<ui::ListView>(root, "PageContainer/Window/closeButton"), nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LayoutLoader::createNode("ModalLayer/Absent.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createNode("ModalLayer/Broken.csb"), nullptr);
    // Second request for the broken file. It must fail again without printing again, which the
    // newline count at the end checks.
    EXPECT_EQ(LayoutLoader::createTimeline("ModalLayer/Broken.csb"), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A missing file is the caller's to handle; a broken one is said once, in one line that
    // names it and carries the reader's own words.
    const std::string file = (dir_ / "csb/ModalLayer/Broken.csb").string();
    // A caller that probes for an optional layout gets null and no message.
    EXPECT_EQ(said.find("Absent"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot read the layout " + file + ": "), std::string::npos) << said;
    EXPECT_NE(said.find("Nope"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(LayoutLoaderTest, TimelineReachesItsEndValuesAndCallsBackOnce) {
    Node* root = LayoutLoader::createNode("ModalLayer/Test.csb");
    scene_->addChild(root);
    LayoutTimeline* timeline = LayoutLoader::createTimeline("ModalLayer/Test.csb");
    ASSERT_NE(timeline, nullptr);
    int calls = 0;
    // The lambda holds a reference to the local counter, so the counter has to live as long as the
    // timeline can still run.
    timeline->setLastFrameCallFunc([&] { ++calls; });
    root->runAction(timeline);
    // Applies the values of frame 0 at once, before any tick. The window therefore already stands
    // at 630 and is fully transparent, instead of at the 480 the layout gives it.
    timeline->gotoFrameAndPlay(0);
    Node* window = findNodeByPath(root, "PageContainer/Window");
    Node* sparkle = findNodeByPath(root, "PageContainer/Window/Sparkle");
    EXPECT_EQ(window->getPosition(), (Vec2{320, 630}));
    EXPECT_EQ(window->getOpacity(), 0);
    // Frame 6 lies before Sparkle's key at frame 10, so the earlier value false still holds.
    frames(6);  // frame 6
    EXPECT_FALSE(sparkle->isVisible());
    frames(9);  // frame 15: half way
    EXPECT_TRUE(sparkle->isVisible());
    // Opacity has no ease and runs linearly: 255 * 15 / 30 is 127.5, hence 128 with a tolerance of
    // 1 for rounding.
    EXPECT_NEAR(window->getOpacity(), 128, 1);
    // A linear slide would have covered 75 of the 150 units by now and stand at 555. Ease-out
    // moves faster at first, so y must be lower than that.
    EXPECT_LT(window->getPositionY(), 630 - 75);  // ease-out is past the linear midpoint
    // Odd frame times must not miss the end or overshoot it.
    frame(0.07f);
    // This long step carries the timeline past frame 30. The values must stop exactly at the last
    // keys and the callback must fire once.
    frame(0.37f);
    EXPECT_EQ(window->getPosition(), (Vec2{320, 480}));
    EXPECT_EQ(window->getOpacity(), 255);
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 1);
    // A timeline that does not loop ends by itself and is taken off the node.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutLoaderTest, LoopingTimelineCallsBackEveryPass) {
    Node* root = LayoutLoader::createNode("ModalLayer/Test.csb");
    scene_->addChild(root);
    LayoutTimeline* timeline = LayoutLoader::createTimeline("ModalLayer/Test.csb");
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    root->runAction(timeline);
    // Plays from frame 20 to 30 and starts over. Passes end after 10, 20 and 30 frames, so 31
    // frames give three callbacks and leave the fourth pass just begun.
    timeline->gotoFrameAndPlay(20, 30, true);
    frames(31);  // three passes of ten frames
    EXPECT_EQ(calls, 3);
    // A looping timeline does not finish, so it stays on the node until something stops it.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace engine
