// The screen driver's rows for the mailbox and the friends' dialogs over the menu.
#include <cstdio>
#include <string>

#include "engine/director/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "game/app/UserDataKeys.h"
#include "game/dev/ScreenDriverSteps.h"
#include "game/dialogs/social/ModalLayer_m00_2_MailBox.h"
#include "game/dialogs/social/ModalLayer_m00_MailBox.h"
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"
#include "game/menu/GameMenuScene.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace ScreenDriverSteps {

namespace {

const std::string kMenu = "GameMenuScene/GameMenuScene_UI/";
const std::string kRankingPage =
    kMenu + "GameMenuScene_rankingPageContainer/GameMenuPage_g00_Ranking/GameMenuPage_UI/";
// Starts with a slash because it is appended to a dialog's kName, which itself follows kMenu.
const std::string kWindow = "/ModalLayer_UI/PageContainer/Window/";

// What the round has done so far; the dialogs say it as they show.
struct Round {
    // Set by the mailbox screen's own check, so it turns true when the dialog shows, not when its
    // button is pressed.
    bool mailboxSeen = false;
    // Set only for a present in OrdinaryPresent mode; a present made in another mode leaves the
    // ranking step still to do.
    bool presentedFromRanking = false;
    const Node* reportedReceipt = nullptr;  // the receipt whose rows were printed, while it shows
};

// One instance shared by the screen checks, which write it, and the step conditions, which read
// it. The lambdas outlive addSocial, so the state can't be a local there.
Round& round() {
    static Round r;
    return r;
}

// The menu's UI root, or null while it is not built, waits for the server or leaves.
Node* menuUI(Scene* running) {
    auto* menu =
        running ? dynamic_cast<GameMenuScene*>(running->getChildByName("GameMenuScene")) : nullptr;
    // The built check comes before getUI() is used. Since shownDialog() goes through here, a
    // dialog counts as not shown while a small loading screen is up.
    if (!menu || !menu->isUIBuilt() || menu->getLoadingMiniScreenCount() > 0 ||
        menu->isLeavingForPlay())
        return nullptr;
    return menu->getUI();
}

Node* shownDialog(Scene* running, const char* name) {
    Node* ui = menuUI(running);
    Node* dialog = ui ? ui->getChildByName(name) : nullptr;
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Whether a widget's middle lies inside the list's window (not scrolled out of it).
bool insideList(ui::ListView* list, Node* node) {
    // The middle is taken in the node's own space, carried to world space and then into the
    // list's, so scrolling and nested parents are accounted for. For a 100 by 40 button it is (50,
    // 20). In a list 400 high, a middle at local y 400 still counts as inside, and one at 410
    // doesn't.
    const Size size = node->getContentSize();
    const Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    const Vec2 local = list->convertToNodeSpace(at);
    const Size box = list->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= box.width && local.y <= box.height;
}

// The first row button at `path` below a row that the list shows.
Node* firstRowButton(ui::ListView* list, const char* rowName, const std::string& path) {
    // The ranking step passes on whatever its path lookup gives, which may be null.
    if (!list) return nullptr;
    for (ui::Widget* row : list->getItems()) {
        // A null rowName accepts rows of any name.
        if (rowName && row->getName() != rowName) continue;
        Node* button = findNodeByPath(row, path);
        if (button && button->isVisible() && insideList(list, button)) return button;
    }
    return nullptr;
}

// Prints the receipt's rows and the profile they were credited to, once per opening, so that
// a run's log says what the player received.
void reportReceipt(Node* dialog) {
    Round& r = round();
    // The check that calls this can run again while the same receipt stays open; comparing the
    // pointer keeps the line from being printed again.
    if (r.reportedReceipt == dialog) return;
    r.reportedReceipt = dialog;
    auto* receipt = dynamic_cast<ModalLayer_m00_2_MailBox*>(dialog);
    ui::ListView* list = receipt ? receipt->getListView() : nullptr;
    std::string rows;
    if (list) {
        for (ui::Widget* row : list->getItems()) {
            rows += " [" + PlayText::get(findNodeByPath(row, "ListViewItem_UI/Message")) + " " +
                    PlayText::get(findNodeByPath(row, "ListViewItem_UI/AmountOfPresent")) + "]";
        }
    }
    SettingsStore& store = SettingsStore::getInstance();
    std::printf("autoplay: receipt:%s; profile coins %d jewels %d life points %d\n", rows.c_str(),
                store.getIntegerForKey(UserDataKeys::COINS),
                store.getIntegerForKey(UserDataKeys::JEWELS),
                store.getIntegerForKey(UserDataKeys::LIFE_POINTS));
    // Flushed at once, so the line doesn't wait in the buffer when the output goes to a file or
    // pipe.
    std::fflush(stdout);
}

}  // namespace

// Adds the four dialog screens with their steps, and further steps for the "ranking" screen, which
// addMenu registers. table() calls this before addMenu, so these ranking rows stand ahead of the
// plain "play" row.
void addSocial(ScreenDriver::Table& table, const Wish& wish) {
    // Without a Parlo wish nothing is added, the row that ends the run included.
    if (!wish.wantsParlo()) return;
    // A new table starts a new round, so flags from an earlier one can't suppress its steps.
    round() = Round{};
    // The check also keeps the report's state: once the receipt is gone the pointer is cleared, so
    // a later receipt is reported even if it is created at the same address.
    table.screens.push_back({"mailbox-receipt", [](Scene* running) {
                                 Node* d = shownDialog(running, ModalLayer_m00_2_MailBox::kName);
                                 if (d)
                                     reportReceipt(d);
                                 else
                                     round().reportedReceipt = nullptr;
                                 return d != nullptr;
                             }});
    table.screens.push_back(
        {"present-done", [](Scene* running) {
             if (!shownDialog(running, ModalLayer_n00_2_PresentLifeForFriend::kName)) return false;
             // The mode is read from the question dialog's instance while the follow-up dialog
             // shows.
             if (ModalLayer_n00_PresentLifeForFriend::getInstance()->getPresentMode() ==
                 ModalLayer_n00_PresentLifeForFriend::OrdinaryPresent)
                 round().presentedFromRanking = true;
             return true;
         }});
    table.screens.push_back(
        {"present-question", [](Scene* running) {
             return shownDialog(running, ModalLayer_n00_PresentLifeForFriend::kName) != nullptr;
         }});
    // Asked last of the four: the receipt and present dialogs win when they show together with the
    // mailbox.
    table.screens.push_back({"mailbox", [](Scene* running) {
                                 if (!shownDialog(running, ModalLayer_m00_MailBox::kName))
                                     return false;
                                 round().mailboxSeen = true;
                                 return true;
                             }});

    auto& s = table.steps;
    const std::string receipt = kMenu + ModalLayer_m00_2_MailBox::kName + kWindow;
    const std::string mailbox =
        kMenu + ModalLayer_m00_MailBox::kName + "/ModalLayer_UI/PageContainer/";
    s.push_back({"mailbox-receipt", "OK", {}, receipt + "OKButton", ""});
    s.push_back({"present-done",
                 "OK",
                 {},
                 kMenu + ModalLayer_n00_2_PresentLifeForFriend::kName + kWindow + "OKButton",
                 ""});
    s.push_back({"present-question",
                 "OK",
                 {},
                 kMenu + ModalLayer_n00_PresentLifeForFriend::kName + kWindow + "OKButton",
                 ""});
    s.push_back({"mailbox", "receive all",
                 [] { return ModalLayer_m00_MailBox::getInstance()->hasMailToReceive(); },
                 mailbox + "Window/AllOpenButton", ""});
    // The row depends on the list's contents, so `node` stays empty and the button is looked up
    // through `find`.
    s.push_back({"mailbox", "answer the life request", {}, "", "", {}, [](Scene*) {
                     return firstRowButton(ModalLayer_m00_MailBox::getInstance()->getListView(),
                                           ModalLayer_m00_MailBox::kRequestRowName,
                                           "ListViewItem_UI/SendLifePointButton");
                 }});
    // Has no condition, so it stands after the two rows that deal with the mail.
    s.push_back({"mailbox", "close", {}, mailbox + "BottomButtonSet/CloseButton", ""});

    s.push_back({"ranking", "open the mailbox", [] { return !round().mailboxSeen; },
                 kRankingPage + "BottomButtonSet/GameMenuScene_messageButton", ""});
    // Stays available until the follow-up dialog has set the flag; pressing the row's button alone
    // doesn't finish it.
    s.push_back({"ranking",
                 "present a life to a friend",
                 [] { return !round().presentedFromRanking; },
                 "",
                 "",
                 {},
                 [](Scene* running) {
                     return firstRowButton(
                         findNodeByPath<ui::ListView>(
                             running, kRankingPage + "Window/GameMenuScene_listView"),
                         nullptr, "ListViewItem_UI/LifePointsButton");
                 }});
    if (wish.stopAfterSocial) {
        // The play button is only the target that must come to rest; `act` ends the director
        // instead of pressing it. With just one of the two flags set, the row doesn't apply.
        s.push_back({"ranking", "end after the mailbox and the present",
                     [] { return round().mailboxSeen && round().presentedFromRanking; },
                     kRankingPage + "BottomButtonSet/GameMenuScene_playButton", "",
                     [] { Director::getInstance()->end(); }});
    }
}

}  // namespace ScreenDriverSteps
