#include <string>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/UserDataKeys.h"
#include "game/dev/ScreenDriverSteps.h"
#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l01_2_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l01_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/economy/ModalLayer_l03_EmptyLifePoints.h"
#include "game/menu/GameMenuScene.h"

using namespace engine;

namespace ScreenDriverSteps {

namespace {

const std::string kMenuUI = "GameMenuScene/GameMenuScene_UI/";

// Whether the named dialog shows over the menu (its lift included) with no request on its way
// (whose small loading screen would take the touch).
auto dialogShown(const char* name) {
    return [name](Scene* running) {
        auto* menu = dynamic_cast<GameMenuScene*>(running->getChildByName("GameMenuScene"));
        if (!menu || menu->getLoadingMiniScreenCount() > 0) return false;
        Node* ui = menu->getUI();
        Node* dialog = ui ? ui->getChildByName(name) : nullptr;
        return dialog && dialog->isVisible();
    };
}

std::string windowButton(const char* dialog, const char* button) {
    return kMenuUI + dialog + "/ModalLayer_UI/PageContainer/Window/" + button;
}

int stored(const char* key) {
    return SettingsStore::getInstance().getIntegerForKey(key);
}

}  // namespace

void addExchanges(ScreenDriver::Table& table) {
    using Result = ModalLayer_l01_2_ExchangeJewelsForLifePoints;
    using Question = ModalLayer_l01_ExchangeJewelsForLifePoints;
    using Offer = ModalLayer_l00_ExchangeJewelsForLifePoints;
    using Empty = ModalLayer_l03_EmptyLifePoints;
    // Front to back: each follow-up opens above the dialog that led to it.
    table.screens.push_back({"life-result", dialogShown(Result::kName)});
    table.screens.push_back({"life-question", dialogShown(Question::kName)});
    table.screens.push_back({"life-offer", dialogShown(Offer::kName)});
    table.screens.push_back({"empty-life", dialogShown(Empty::kName)});

    auto& s = table.steps;
    s.push_back({"life-result", "OK", {}, windowButton(Result::kName, "OKButton"), ""});
    s.push_back({"life-question", "OK", {}, windowButton(Question::kName, "OKButton"), ""});
    // With no point left and the jewels for it, the bot buys life points; otherwise it closes
    // the offer and plays on.
    s.push_back({"life-offer", "exchange jewels for life points",
                 [] {
                     return stored(UserDataKeys::LIFE_POINTS) == 0 &&
                            stored(UserDataKeys::JEWELS) >= Offer::kCosts;
                 },
                 windowButton(Offer::kName, "ExchangeButton"), ""});
    s.push_back(
        {"life-offer",
         "close",
         {},
         kMenuUI + Offer::kName + "/ModalLayer_UI/PageContainer/BottomButtonSet/CloseButton",
         ""});
    s.push_back({"empty-life", "OK", {}, windowButton(Empty::kName, "OKButton"), ""});
}

}  // namespace ScreenDriverSteps
