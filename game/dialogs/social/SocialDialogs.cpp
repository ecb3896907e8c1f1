/*
 * Opens each social dialog through the one instance its class hands out. The menu scene doesn't
 * need to know these classes: fill() puts openers into its GameMenuSceneRoutes.
 * openRequestLifePoint() gets no slot there and is called by name.
 */
#include "game/dialogs/social/SocialDialogs.h"

#include "game/dialogs/social/ModalLayer_k00_InviteFriends.h"
#include "game/dialogs/social/ModalLayer_l02_RequestLifePoint.h"
#include "game/dialogs/social/ModalLayer_m00_MailBox.h"
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"
#include "game/menu/GameMenuSceneRoutes.h"

namespace SocialDialogs {

void fill(GameMenuSceneRoutes& routes) {
    routes.mailBox = openMailBox;
    routes.inviteFriends = openInviteFriends;
    routes.presentLifeForFriend = [](engine::Node* ui, int zOrder, engine::ui::Widget* button,
                                     const std::string& displayName, const std::string& parloUserId,
                                     const std::string& gameUserId) {
        // The slot receives displayName, parloUserId, gameUserId, while open() takes them in the
        // reverse order. All three are strings, so a swapped pair would still compile.
        ModalLayer_n00_PresentLifeForFriend::getInstance()->open(ui, zOrder, button, gameUserId,
                                                                 parloUserId, displayName);
    };
}

void openMailBox(engine::Node* parent, int zOrder) {
    ModalLayer_m00_MailBox::getInstance()->open(parent, zOrder);
}

void openInviteFriends(engine::Node* parent, int zOrder) {
    ModalLayer_k00_InviteFriends::getInstance()->open(parent, zOrder);
}

void openRequestLifePoint(engine::Node* parent, int zOrder) {
    ModalLayer_l02_RequestLifePoint::getInstance()->open(parent, zOrder);
}

}  // namespace SocialDialogs
