#include <climits>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameScene_Base.h"
#include "game/app/SceneSwitch.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/ModalLayer_u00_error.h"

namespace dialogtest {
namespace {

// A scene of the game with nothing of its own: the shared sheet, the loading screens.
class BareGameScene : public GameScene_Base {
  public:
    BareGameScene() { textureAtlasName = "Common"; }
};

class ErrorDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common.plist");
        appRoutes_.title = [this](GameScene_Base::SceneType) {
            ++titlesMade_;
            return engine::Scene::create();
        };
        engine::Scene* scene = engine::Scene::create();
        game_ = engine::createAutoreleased<BareGameScene>();
        game_->setAppRoutes(&appRoutes_);
        scene->addChild(game_);
        engine::Director::getInstance()->runWithScene(scene);
        // Entered, sheet loaded, the full-screen loading screen gone.
        ASSERT_TRUE(tickUntil([this] { return game_->isLoadingFullScreenOutDone(); }, 600));
    }
    void TearDown() override {
        // A switch that was asked for completes, and its extra hold on the new scene goes
        // as it would when the program ends on it.
        tick(120);
        SceneSwitch::dropSwitchReference(engine::Director::getInstance()->getRunningScene());
        DialogTest::TearDown();
    }
    std::string message(ModalLayer_u00_error* dialog) {
        return dynamic_cast<engine::ui::Text*>(dialog->findUI("PageContainer/Window/Message"))
            ->getString();
    }

    AppRoutes appRoutes_;
    BareGameScene* game_ = nullptr;
    int titlesMade_ = 0;
};

TEST_F(ErrorDialogTest, ItSitsAboveTheSmallLoadingScreenAndItsOKStillReacts) {
    game_->showLoadingMiniScreen();
    ModalLayer_u00_error::openOnCurrentScene(ModalLayer_u00_error::kCommunicationError);
    auto* dialog = ModalLayer_u00_error::getInstance();
    ASSERT_EQ(dialog->getParent(), game_);
    EXPECT_EQ(dialog->getLocalZOrder(), INT_MAX);
    EXPECT_GT(dialog->getLocalZOrder(), GameScene_Base::kLoadingMiniScreenZ);
    EXPECT_GT(dialog->getLocalZOrder(), GameScene_Base::kEndOverLayerZ);
    seconds(0.7f);
    tap(dialog->findUI("PageContainer/Window/OKButton"));
    EXPECT_EQ(titlesMade_, 1);  // the touch reached the dialog, not the swallowing screen beneath
}

TEST_F(ErrorDialogTest, ASecondFailureOnlyReplacesTheMessage) {
    ModalLayer_u00_error::openOnCurrentScene(ModalLayer_u00_error::kCommunicationError);
    seconds(0.3f);
    ModalLayer_u00_error::openOnCurrentScene(ModalLayer_u00_error::kParloAuthError);
    auto* dialog = ModalLayer_u00_error::getInstance();
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    EXPECT_EQ(message(dialog), ModalLayer_u00_error::kParloAuthError);
}

TEST_F(ErrorDialogTest, PressingOKTwiceSwitchesOnce) {
    ModalLayer_u00_error::openOnCurrentScene(ModalLayer_u00_error::kCommunicationError);
    seconds(0.7f);
    auto* ok = dynamic_cast<engine::ui::Button*>(
        ModalLayer_u00_error::getInstance()->findUI("PageContainer/Window/OKButton"));
    tap(ok);
    tap(ok);
    EXPECT_EQ(titlesMade_, 1);
    EXPECT_FALSE(ok->isTouchEnabled());
}

}  // namespace
}  // namespace dialogtest
