/*
 * Lets check boxes set coins or jewels aside for the next play without touching the stored
 * balance. The header labels belong to GameMenuScene and serve as the working balance: a pick
 * takes its cost off the label and adds it to presentCoinsCosts or presentJewelsCosts, and
 * unpicking does the reverse. inAction and outAction take these sums off and put them back as the
 * page comes and goes. The costs are booked only when the scene starts the play, reading sums and
 * picks through the getters.
 */
#include "game/menu/GameMenuPage_h00_ItemSelect.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/Sound.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/ModalLayer_p01_ConfirmPurchasingJewels.h"
#include "game/menu/GameMenuScene.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

// Text widgets are coloured through setTextColor, other nodes through setColor; a null node is
// skipped.
void setNumberColor(Node* node, bool red) {
    const Color3B c = red ? GameMenuScene::kRed : GameMenuScene::kBrown;
    if (auto* t = dynamic_cast<ui::Text*>(node))
        t->setTextColor({c.r, c.g, c.b, 255});
    else if (node)
        node->setColor(c);
}

// Reads the number back from the label's text, so a check box works with the balance as shown,
// with earlier picks already taken off.
int shownNumber(Node* node) {
    return static_cast<int>(PlayText::parseNumber(PlayText::get(node)));
}

}  // namespace

GameMenuPage_h00_ItemSelect* GameMenuPage_h00_ItemSelect::createWithMenuScene(
    GameMenuScene* owner) {
    return createAutoreleased<GameMenuPage_h00_ItemSelect>(owner);
}

Node* GameMenuPage_h00_ItemSelect::coinsNumber() const {
    return menuScene ? menuScene->find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber")
                     : nullptr;
}

Node* GameMenuPage_h00_ItemSelect::jewelsNumber() const {
    return menuScene ? menuScene->find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsNumber")
                     : nullptr;
}

ui::CheckBox* GameMenuPage_h00_ItemSelect::getCheckBox(int item) const {
    Node* box = find("Window/ItemCheckBoxsContainer");
    // The range is tested while item is still signed, before the cast to an unsigned index. Check
    // boxes belong to items by their order in the container.
    if (!box || item < 0 || item >= static_cast<int>(box->getChildrenCount())) return nullptr;
    return dynamic_cast<ui::CheckBox*>(box->getChildren()[static_cast<std::size_t>(item)]);
}

void GameMenuPage_h00_ItemSelect::setDescription(std::string_view text) {
    PlayText::set(find("Window/GameMenuScene_itemDescription"), std::string(text));
}

// Prefers the label that createUI filled and falls back to the table when that label is missing.
// There is no test for a negative item here; touchEvent_itemCheckBox turns such values away first.
int GameMenuPage_h00_ItemSelect::itemCost(int item) const {
    Node* texts = find("Window/ItemCostsTextsContainer");
    if (texts && item < static_cast<int>(texts->getChildrenCount()))
        return shownNumber(texts->getChildren()[static_cast<std::size_t>(item)]);
    return ItemSetInfo::itemCostsList[static_cast<std::size_t>(item)];
}

void GameMenuPage_h00_ItemSelect::createUI() {
    if (!loadLayout("GameMenuPage_h00_ItemSelect")) return;
    bindSharedButtons();
    bindButton("BottomButtonSet/GameMenuScene_startButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_startButton(s, t); });
    bindButton("BottomButtonSet/GameMenuScene_returnButton",
               [this](Ref* s, ui::TouchEventType t) { touchEvent_returnButton(s, t); });
    setDescription(ItemSetInfo::defaultDescription);
    Node* texts = find("Window/ItemCostsTextsContainer");
    for (int i = 0; i < ItemSetInfo::itemCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (ui::CheckBox* box = getCheckBox(i)) {
            // The index is captured by value, so each box keeps its own item number after the loop
            // has moved on.
            box->addEventListener([this, i](Ref* sender, ui::CheckBox::EventType type) {
                touchEvent_itemCheckBox(sender, type == ui::CheckBox::EventType::Selected, i);
            });
        }
        if (texts && at < texts->getChildrenCount())
            PlayText::set(texts->getChildren()[at], std::to_string(ItemSetInfo::itemCostsList[at]));
        if (auto* icon = dynamic_cast<ui::ImageView*>(
                find("Window/ItemCostsBasesContainer/GameMenuScene_itemCostsBase_" +
                     std::to_string(i) + "/Icon"))) {
            icon->loadTexture(ItemSetInfo::itemUseTypeList[at] == ItemSetInfo::useTypeCoins
                                  ? "GameMenuScene_coinIcon.png"
                                  : "GameMenuScene_jewelIcon.png",
                              ui::TextureResType::Plist);
        }
    }
    presentCoinsCosts = 0;
    presentJewelsCosts = 0;
}

// With 1,000 coins shown, picking an item for 300 shows 700, makes presentCoinsCosts 300 and turns
// the number red; unpicking it brings back 1,000, a sum of 0 and the brown colour. Jewels go the
// same way with their own label and sum.
void GameMenuPage_h00_ItemSelect::touchEvent_itemCheckBox(Ref* sender, bool selected, int item) {
    if (item < 0 || item >= ItemSetInfo::itemCount) return;
    const auto at = static_cast<std::size_t>(item);
    int c = shownNumber(coinsNumber());
    int j = shownNumber(jewelsNumber());
    const int e = itemCost(item);
    const bool coinItem = ItemSetInfo::itemUseTypeList[at] == ItemSetInfo::useTypeCoins;
    auto* box = dynamic_cast<ui::CheckBox*>(sender);
    if (selected) {
        if (coinItem) {
            // A balance equal to the cost is enough and leaves 0 on the label.
            if (c < e) {
                // The box has already switched itself on, so a refused pick is switched off again.
                // This must not come back here as an unpick, for that branch would subtract a cost
                // that was never added.
                if (box) box->setSelected(false);
                openModalLayer_o01_ConfirmExchangingJewelsForCoins();
            } else {
                itemSelectedState[at] = true;
                setDescription(ItemSetInfo::itemDescriptionList[at]);
                presentCoinsCosts += e;
                c -= e;
                setNumberColor(coinsNumber(), true);
            }
        } else if (j >= e) {
            itemSelectedState[at] = true;
            setDescription(ItemSetInfo::itemDescriptionList[at]);
            presentJewelsCosts += e;
            j -= e;
            setNumberColor(jewelsNumber(), true);
        } else {
            if (box) box->setSelected(false);
            openModalLayer_p01_ConfirmPurchasingJewels();
        }
    } else {
        itemSelectedState[at] = false;
        setDescription(ItemSetInfo::defaultDescription);
        if (coinItem) {
            presentCoinsCosts -= e;
            c += e;
            // Other picks in the same currency keep the number red: with 300 and 200 picked,
            // unpicking the 300 leaves a sum of 200.
            if (presentCoinsCosts == 0) setNumberColor(coinsNumber(), false);
        } else {
            presentJewelsCosts -= e;
            j += e;
            if (presentJewelsCosts == 0) setNumberColor(jewelsNumber(), false);
        }
    }
    // After a refused pick both numbers are unchanged, so the labels are rewritten with what they
    // showed; the sound plays in that case too.
    PlayText::set(coinsNumber(), PlayText::withCommas(c));
    PlayText::set(jewelsNumber(), std::to_string(j));
    AudioSystem::getInstance().playEffect(std::string(Sound::se_02_button2) + Sound::extension,
                                          false, 1.0f, 0.0f, 1.0f);
}

void GameMenuPage_h00_ItemSelect::inAction(int fromOtherPage) {
    // Read before the base call, which may change it. Only a page that was hidden takes the costs
    // off, since a second inAction on a visible page would take them off twice.
    const bool wasVisible = isVisible();
    GameMenuPage_Base::inAction(fromOtherPage);
    if (wasVisible) return;
    PlayText::set(coinsNumber(),
                  PlayText::withCommas(shownNumber(coinsNumber()) - presentCoinsCosts));
    setNumberColor(coinsNumber(), presentCoinsCosts > 0);
    PlayText::set(jewelsNumber(), std::to_string(shownNumber(jewelsNumber()) - presentJewelsCosts));
    setNumberColor(jewelsNumber(), presentJewelsCosts >= 1);
}

void GameMenuPage_h00_ItemSelect::outAction() {
    const bool wasVisible = isVisible();
    GameMenuPage_Base::outAction();
    // The counterpart of the test in inAction: with 300 picked, a shown 700 goes back to 1,000.
    // Picks and sums are kept, so the next inAction takes the 300 off again.
    if (!wasVisible) return;
    PlayText::set(coinsNumber(),
                  PlayText::withCommas(shownNumber(coinsNumber()) + presentCoinsCosts));
    PlayText::set(jewelsNumber(), std::to_string(shownNumber(jewelsNumber()) + presentJewelsCosts));
    setNumberColor(coinsNumber(), false);
    setNumberColor(jewelsNumber(), false);
}

void GameMenuPage_h00_ItemSelect::touchEvent_startButton(Ref*, ui::TouchEventType type) {
    // The scene first has to obtain a life point; only then does gotoGameMainScene read the picks
    // and book the costs.
    if (isTouchEnded(type) && menuScene) menuScene->checkLifePoints();
}

void GameMenuPage_h00_ItemSelect::touchEvent_returnButton(Ref*, ui::TouchEventType type) {
    // The switch runs this page's outAction, which gives the header its full numbers back.
    if (isTouchEnded(type) && menuScene)
        menuScene->switchPages(GameScene_Base::MenuPageType::Ranking);
}

void GameMenuPage_h00_ItemSelect::openModalLayer_o01_ConfirmExchangingJewelsForCoins() {
    if (menuScene) menuScene->openDialog(menuScene->getRoutes().confirmExchangingJewelsForCoins);
}

void GameMenuPage_h00_ItemSelect::openModalLayer_p01_ConfirmPurchasingJewels() {
    if (menuScene && menuScene->getUI())
        ModalLayer_p01_ConfirmPurchasingJewels::getInstance()->open(
            menuScene->getUI(), ModalLayer_Base::zOrderCounts());
}
