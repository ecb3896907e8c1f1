// Development scenes for looking at the mailbox and the friends' dialogs (`quorvel --start
// dialog-mailbox` and so on): the menu of the demo player, then the dialog, opened the way the
// game opens it once the menu has come up and its requests have been answered.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "game/dev/SceneRegistry.h"
#include "game/dialogs/social/ModalLayer_k00_InviteFriends.h"
#include "game/dialogs/social/ModalLayer_l02_RequestLifePoint.h"
#include "game/dialogs/social/ModalLayer_m00_2_MailBox.h"
#include "game/dialogs/social/ModalLayer_m00_MailBox.h"
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"
#include "game/dialogs/social/SocialDialogs.h"
#include "game/menu/GameMenuScene.h"

namespace {

// The timer's key, shared by schedule and unschedule in menuThen().
constexpr const char* kKey = "SocialPreview";
// Frames the menu stays still before the dialog opens: its pages have moved in by then.
constexpr int kSettleFrames = 90;

// Creates the registered menu scene and runs the step on it once, after the menu has settled. The
// menu is expected to be the scene's first child; if it is not, the scene is returned as it is and
// the step never runs.
engine::Scene* menuThen(const AppRoutes& routes, std::function<void(GameMenuScene&)> step) {
    engine::Scene* scene = SceneRegistry::instance().create("menu", routes);
    if (!scene || scene->getChildren().empty()) return scene;
    auto* menu = dynamic_cast<GameMenuScene*>(scene->getChildren().front());
    if (!menu) return scene;
    // The count lives on the heap because the timer's callback outlives this function.
    auto still = std::make_shared<int>(0);
    menu->schedule(
        [menu, still, step = std::move(step)](float) {
            // One unready frame sets the count back to zero: 89 quiet frames followed by a new
            // request mean another full 90 from the request's end.
            const bool ready = menu->isUIBuilt() && menu->isLoadingFullScreenOutDone() &&
                               menu->getLoadingMiniScreenCount() == 0;
            *still = ready ? *still + 1 : 0;
            if (*still < kSettleFrames) return;
            // Removed before the step so that the dialog is opened once and not again on the next
            // tick.
            menu->unschedule(kKey);
            step(*menu);
        },
        kKey);
    return scene;
}

// Sets just the three fields the receipts here are given; the rest keep the defaults of
// MailParams.
MailParams mail(int type, int item, int number) {
    MailParams p;
    p.type = type;
    p.itemId = item;
    p.number = number;
    return p;
}

// Opens the receipt straight from a made-up list, so no mailbox has to be opened and no mail
// received first.
void openReceipt(GameMenuScene& menu, std::vector<MailParams> list) {
    ModalLayer_m00_2_MailBox::getInstance()->open(menu.getUI(), ModalLayer_Base::zOrderCounts(),
                                                  std::move(list));
}

// The depth is read inside the step, at the moment of opening, because ModalLayer_Base::open()
// raises the shared count for each dialog and close() lowers it again.
const SceneRegistration kMailBox("dialog-mailbox", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        SocialDialogs::openMailBox(menu.getUI(), ModalLayer_Base::zOrderCounts());
    });
});

// The end of the list, where the operators' notices and the oldest present are.
const SceneRegistration kMailBoxEnd("dialog-mailbox-end", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        SocialDialogs::openMailBox(menu.getUI(), ModalLayer_Base::zOrderCounts());
        // Opening the mailbox does not mean its rows are there, so a second timer, under its own
        // key, polls until they are.
        menu.schedule(
            [&menu](float) {
                engine::ui::ListView* list = ModalLayer_m00_MailBox::getInstance()->getListView();
                // Keeps waiting while a request is still running or the list is missing or empty,
                // since there would be no bottom to jump to. If no rows ever come, the poll simply
                // goes on and the list stays where it is.
                if (menu.getLoadingMiniScreenCount() > 0 || !list || list->getItems().empty())
                    return;
                menu.unschedule("SocialPreview_end");
                list->jumpToBottom();
            },
            "SocialPreview_end");
    });
});

// The receipt with a single entry, to compare with the longer one below.
const SceneRegistration kReceiptOne("dialog-mailbox-receipt-one", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        openReceipt(menu, {mail(MailParams::Advertising, MailParams::Jewels, 5)});
    });
});

// Three entries with a different item each, so the coin, jewel and life point rows can be seen
// together.
const SceneRegistration kReceiptAll("dialog-mailbox-receipt", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        openReceipt(menu, {mail(MailParams::Advertising, MailParams::Coins, 500),
                           mail(MailParams::Advertising, MailParams::Jewels, 5),
                           mail(MailParams::Advertising, MailParams::LifePoints, 3)});
    });
});

// Opened on the dialog's own instance with a sample friend's data, so no friend has to be picked
// from a list first.
const SceneRegistration kPresent("dialog-present", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        ModalLayer_n00_PresentLifeForFriend::getInstance()->open(
            menu.getUI(), ModalLayer_Base::zOrderCounts(), nullptr, "100002", "pl_mitsu",
            "みつばち");
    });
});

// Needs no sample friend: just the parent and the depth are handed over, as for the mailbox and
// the invitation.
const SceneRegistration kRequest("dialog-request", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        SocialDialogs::openRequestLifePoint(menu.getUI(), ModalLayer_Base::zOrderCounts());
    });
});

const SceneRegistration kInvite("dialog-invite", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        SocialDialogs::openInviteFriends(menu.getUI(), ModalLayer_Base::zOrderCounts());
    });
});

// The questions and confirmations of the friends' dialogs, each with a sample friend.
const SceneRegistration kPresentDone("dialog-present-done", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        ModalLayer_n00_2_PresentLifeForFriend::getInstance()->open(
            menu.getUI(), ModalLayer_Base::zOrderCounts(), "みつばち");
    });
});

// The question normally names a chosen friend, so the sample's name and ids are passed in
// directly; the confirmation below takes the name alone.
const SceneRegistration kRequestQuestion("dialog-request-question", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        ModalLayer_l02_2_RequestLifePoint::getInstance()->open(
            menu.getUI(), ModalLayer_Base::zOrderCounts(), "くまきち", "100003", "pl_kuma",
            nullptr);
    });
});

const SceneRegistration kRequestDone("dialog-request-done", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        ModalLayer_l02_3_RequestLifePoint::getInstance()->open(
            menu.getUI(), ModalLayer_Base::zOrderCounts(), "くまきち");
    });
});

// The friend is given as a braced list whose order must follow the fields of the type that open()
// takes.
const SceneRegistration kInviteQuestion("dialog-invite-question", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        ModalLayer_k00_2_InviteFriends::getInstance()->open(
            menu.getUI(), ModalLayer_Base::zOrderCounts(), nullptr, {1, 10, "れん", "", "pl_ren"});
    });
});

}  // namespace
