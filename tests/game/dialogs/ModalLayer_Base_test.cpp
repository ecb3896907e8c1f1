/*
 * Checks the rules that stacked dialogs share: the counter of open dialogs, the drop and lift of
 * the window, the filter that takes touches, and the menu panels lifted along with a dialog. The
 * jewel shop and its purchase confirmation serve as the concrete dialogs. Tests open them on a
 * plain scene or over a recording menu, let time pass in frames, tap, and then read depths,
 * counter and recorded calls. The counter is shared by the dialogs and starts at 100; passing its
 * current value to open() is what puts a dialog above those already showing.
 */
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "engine/platform/NativeBridgeHost.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/GameMenuScenePanels.h"
#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/platform/NativeBridge.h"

namespace dialogtest {
namespace {

using engine::Node;

// Stands where the menu scene will be: records what dialogs ask of its panels.
class RecordingMenu : public engine::Layer, public GameMenuScenePanels {
  public:
    // The defaulted equality lets whole lists be compared, so a missing, extra or reordered call
    // fails a test.
    struct Call {
        std::string panel;
        int zOrder;
        bool enabled;
        bool operator==(const Call&) const = default;
    };
    // Both panels write to the same list, which keeps the order between coins and jewels visible.
    void reZOrderForCoinsPanel(int zOrder, bool enabled) override {
        calls.push_back({"coins", zOrder, enabled});
    }
    void reZOrderForJewelsPanel(int zOrder, bool enabled) override {
        calls.push_back({"jewels", zOrder, enabled});
    }
    void updateUserDataAndPanels(int level, int exp, int coins, int jewels,
                                 int lifePoints) override {
        // One row per call, in parameter order from level to life points.
        updates.push_back({level, exp, coins, jewels, lifePoints});
    }
    std::vector<Call> calls;
    std::vector<std::vector<int>> updates;
};

class ModalLayerTest : public DialogTest {
  protected:
    // Scene -> menu -> "GameMenuScene_UI" (with the header's jewels number), as the menu builds it.
    Node* menuScene(const std::string& jewelsText = "0") {
        engine::Scene* scene = engine::Scene::create();
        menu_ = engine::createAutoreleased<RecordingMenu>();
        scene->addChild(menu_);
        Node* ui = Node::create();
        ui->setContentSize({640, 960});
        menu_->addChild(ui, 0, "GameMenuScene_UI");
        Node* panel = Node::create();
        ui->addChild(panel, 1, "GameMenuScene_jewelsPanel");
        panel->addChild(engine::ui::Text::create(jewelsText, "", 20), 0,
                        "GameMenuScene_jewelsNumber");
        engine::Director* d = engine::Director::getInstance();
        // A test may build several menus in turn: the director is started if nothing runs yet, and
        // otherwise the running scene is replaced.
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        tick();
        tick();
        return ui;
    }
    // Held by its scene, not by the fixture. Each menuScene() call points it at a new menu whose
    // lists are empty.
    RecordingMenu* menu_ = nullptr;
};

TEST_F(ModalLayerTest, TheCounterCountsOpenDialogsOnlyWhateverTheCallsAndTheAnimations) {
    Node* ui = plainScene();
    auto* dialog = ModalLayer_p01_ConfirmPurchasingJewels::getInstance();

    dialog->open(ui, ModalLayer_Base::zOrderCounts());
    // The argument is 101 by now, so the depth of 100 checked below shows that the second call did
    // not move the dialog either.
    dialog->open(ui, ModalLayer_Base::zOrderCounts());  // already open: nothing changes
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    EXPECT_EQ(dialog->getLocalZOrder(), 100);

    seconds(0.7f);
    dialog->close();
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);  // closed from the moment close() is called
    dialog->close();  // a second tap while it lifts out: counted once
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    seconds(0.1f);
    dialog->open(ui, ModalLayer_Base::zOrderCounts());  // still lifting out: ignored
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
    // Together with the 0.1 s above this makes 0.4 s since close(), enough for the lift to end and
    // hide the dialog.
    seconds(0.3f);
    EXPECT_FALSE(dialog->isVisible());
    dialog->close();  // hidden: ignored
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);

    // After the lift the window is back where it rests, ready for the next drop.
    Node* window = dialog->findUI("PageContainer/Window");
    EXPECT_EQ(window->getPosition().x, dialog->getWindowRestPosition().x);
    EXPECT_EQ(window->getPosition().y, dialog->getWindowRestPosition().y);
    dialog->open(ui, ModalLayer_Base::zOrderCounts());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
}

TEST_F(ModalLayerTest, ButtonsReactOnlyOnceTheWindowHasLandedAndNeverWhileItLeaves) {
    Node* ui = plainScene();
    int wallShows = 0;
    // Takes the place of the platform's offer wall and counts how often the button asks for it.
    // The lambda refers to a local variable, so the host has to be cleared before the test
    // returns.
    engine::NativeBridgeHost::getInstance().registerStaticMethod(
        platform::NativeBridge::kActivityClass, "showTapjoyOfferWallJava", "()V", [&](const auto&) {
            ++wallShows;
            return std::string();
        });
    auto* shop = ModalLayer_p00_PurchaseJewels::getInstance();
    Node* free = shop->findUI("PageContainer/Window/GetJewelsForFreeButton");
    shop->open(ui, ModalLayer_Base::zOrderCounts());

    seconds(0.5f);
    tap(free);  // still dropping
    EXPECT_EQ(wallShows, 0);
    // The first tap came 30 frames after opening. That tap ran one frame and this wait adds 9, so
    // the next one comes at frame 40, about 0.67 s in, when the window has landed.
    seconds(0.15f);
    tap(free);
    // The button has no once-only guard: each tap on the landed window shows the wall, hence 2.
    tap(free);
    EXPECT_EQ(wallShows, 2);

    shop->close();
    tap(free);  // lifting out
    EXPECT_EQ(wallShows, 2);
    engine::NativeBridgeHost::getInstance().clear();
}

TEST_F(ModalLayerTest, TheFilterKeepsTheSceneBeneathUntouchableWhileTheDialogShows) {
    Node* ui = plainScene();
    auto* below = engine::ui::Widget::create();
    // Covers the whole design area from its corner, so the taps at (20, 20) would land on it if
    // nothing lay above.
    below->setContentSize({640, 960});
    below->setAnchorPoint({0, 0});
    below->setTouchEnabled(true);
    int reached = 0;
    below->addTouchEventListener([&](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Began) ++reached;
    });
    ui->addChild(below, 1);
    auto* dialog = ModalLayer_p01_ConfirmPurchasingJewels::getInstance();

    dialog->open(ui, ModalLayer_Base::zOrderCounts());
    // The waits add up: the taps come about 0.1 s and 0.7 s after opening.
    for (float at : {0.1f, 0.6f}) {  // during the drop, then open
        seconds(at);
        tapAt({20, 20});
    }
    dialog->close();
    tapAt({20, 20});  // during the lift
    EXPECT_EQ(reached, 0);
    seconds(0.4f);
    tapAt({20, 20});
    // The same tap now gets through, which proves that the widget could be reached and that the
    // zero above was the dialog's doing.
    EXPECT_EQ(reached, 1);
}

TEST_F(ModalLayerTest, MenuPanelsStayLiftedUntilTheBottomDialogHasClosed) {
    Node* ui = menuScene();
    // An instance lives only while a node holds it, so each is taken when it is opened.
    auto* shop = ModalLayer_p00_PurchaseJewels::getInstance();
    shop->open(ui, ModalLayer_Base::zOrderCounts());
    seconds(0.7f);
    auto* confirm = ModalLayer_p01_ConfirmPurchasingJewels::getInstance();
    confirm->open(ui, ModalLayer_Base::zOrderCounts());
    seconds(0.7f);
    using Call = RecordingMenu::Call;
    // Each opening lifts the jewels panel to the depth of the dialog that asked, with its button
    // off.
    EXPECT_EQ(menu_->calls, (std::vector<Call>{{"jewels", 100, false}, {"jewels", 101, false}}));

    confirm->close();
    seconds(0.5f);
    EXPECT_EQ(menu_->calls.size(), 2u);  // the shop is still open beneath
    shop->close();
    seconds(0.5f);
    // The last close sends both panels back to depth 1 and enables them, the coins panel too,
    // although no dialog here had lifted it.
    EXPECT_EQ(menu_->calls, (std::vector<Call>{{"jewels", 100, false},
                                               {"jewels", 101, false},
                                               {"coins", 1, true},
                                               {"jewels", 1, true}}));
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
}

TEST_F(ModalLayerTest, OverAnyOtherSceneThePanelRequestsDoNothing) {
    Node* ui = plainScene();
    auto* shop = ModalLayer_p00_PurchaseJewels::getInstance();
    shop->open(ui, ModalLayer_Base::zOrderCounts());
    seconds(0.7f);
    // With no menu header to read, the answer is -1, which can't be mistaken for a player who has
    // 0 jewels.
    EXPECT_EQ(shop->getJewelsNumberOnPanelInMenuScene(), -1);
    shop->updateUserDataAndPanelsInMenuScene(0, 0, 0, 5,
                                             0);  // no scene of the game: nothing stored
    EXPECT_FALSE(engine::SettingsStore::getInstance().hasKey(UserDataKeys::JEWELS));
    shop->close();
    seconds(0.5f);
    EXPECT_FALSE(shop->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
}

TEST_F(ModalLayerTest, TheJewelsShownInTheMenuHeaderAreReadWithoutGroupCommas) {
    const std::vector<std::tuple<std::string, int>> cases = {
        {"0", 0}, {"999", 999}, {"1,234", 1234}, {"1,234,567", 1234567}};
    for (const auto& [text, expected] : cases) {
        // A new menu for each text, so the updates list below holds just the one row of this
        // round.
        Node* ui = menuScene(text);
        auto* confirm = ModalLayer_p01_ConfirmPurchasingJewels::getInstance();
        confirm->open(ui, ModalLayer_Base::zOrderCounts());
        EXPECT_EQ(confirm->getJewelsNumberOnPanelInMenuScene(), expected) << text;
        confirm->updateUserDataAndPanelsInMenuScene(1, 2, 3, 4, 5);
        EXPECT_EQ(menu_->updates, (std::vector<std::vector<int>>{{1, 2, 3, 4, 5}})) << text;
        // Gives the depth back to the shared counter before the next round opens its dialog.
        confirm->close();
        tick();
    }
}

}  // namespace
}  // namespace dialogtest
