/*
 * Takes the jewel count from the dialog's menu panel and falls back to the stored one.
 */
#include "game/dialogs/economy/SpendableJewels.h"

#include "engine/io/SettingsStore.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/ModalLayer_Base.h"

namespace SpendableJewels {

int of(ModalLayer_Base& dialog) {
    const int shown = dialog.getJewelsNumberOnPanelInMenuScene();
    // A shown 0 is a real count and is returned.
    if (shown != -1) return shown;
    return engine::SettingsStore::getInstance().getIntegerForKey(UserDataKeys::JEWELS);
}

}  // namespace SpendableJewels
