/*
 * Carries the host's calls into the game: a login is stored, the end dialog's steps go to the base
 * scene, and both outcomes of the closing ad end the director.
 */
#include "game/platform/NativeEntryPoints.h"

#include "engine/director/Director.h"
#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "game/app/GameConst.h"
#include "game/app/GameScene_Base.h"
#include "game/app/UserDataKeys.h"

namespace platform {

void saveTokenCpp(const std::string& token, int flag) {
    // A credential: sealed in the protected store, never written to the settings file.
    engine::ProtectedStore::getInstance().setValue(UserDataKeys::USER_TOKEN, token);
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    // The flags follow the token, so they do not announce a login before its token is set.
    store.setBoolForKey(UserDataKeys::IS_LOGIN, true);
    store.setBoolForKey(UserDataKeys::IS_PL_USER, true);
    store.flush();
    // Set on every call, so an ordinary login clears an earlier guest mark.
    GameConst::fromGuest = flag == 1;
}

void clickedEndButton() {
    GameScene_Base::clickedEndButton();
}

void showEndAlertDialog() {
    GameScene_Base::showEndAlertDialog();
}

void onAdClosedAndEndGame() {
    engine::Director::getInstance()->end();
}

void onFailedToLoad() {
    engine::Director::getInstance()->end();
}

}  // namespace platform
