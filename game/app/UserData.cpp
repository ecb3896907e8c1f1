/*
 * Changes and resets the stored profile and keeps the login token. The profile functions write to
 * the settings store and end with a single flush, while the token functions touch only the
 * protected store. No state is held here between calls.
 */
#include "game/app/UserData.h"

#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "game/app/DefaultValue.h"
#include "game/app/MaxValue.h"
#include "game/app/UserDataKeys.h"

namespace UserData {

namespace {
constexpr int kUnranked = 9999;
// Being a marker, -1 cannot also mean "take one point away".
constexpr int kExpReset = -1;

int added(int amount, int delta) {
    // No cap, but a sum beyond the int range must not wrap into the other sign.
    return MaxValue::cappedAmount(amount, delta, std::numeric_limits<int>::max());
}
}  // namespace

// Works out all five values before writing the first. A delta of 0 writes the amount back, but
// lowers one that is above its cap.
void update(engine::SettingsStore& store, int levelDelta, int expDelta, int coinsDelta,
            int jewelsDelta, int lifePointsDelta) {
    using namespace UserDataKeys;
    const int level = added(store.getIntegerForKey(LEVEL), levelDelta);
    const int exp = expDelta == kExpReset ? 0 : added(store.getIntegerForKey(EXP), expDelta);
    // With 9999900 coins, a credit of 500 stores the cap, 9999999, and the excess is lost.
    const int coins =
        MaxValue::cappedAmount(store.getIntegerForKey(COINS), coinsDelta, MaxValue::Coin);
    const int jewels =
        MaxValue::cappedAmount(store.getIntegerForKey(JEWELS), jewelsDelta, MaxValue::Jewel);
    const int lifePoints = MaxValue::cappedAmount(store.getIntegerForKey(LIFE_POINTS),
                                                  lifePointsDelta, MaxValue::LifePoint);
    store.setIntegerForKey(LEVEL, level);
    store.setIntegerForKey(EXP, exp);
    store.setIntegerForKey(COINS, coins);
    store.setIntegerForKey(JEWELS, jewels);
    store.setIntegerForKey(LIFE_POINTS, lifePoints);
    store.flush();
}

void resetProfile(engine::SettingsStore& store) {
    using namespace UserDataKeys;
    store.setBoolForKey(FIRST_PLAY, false);
    store.setStringForKey(USER_ID, "");
    store.setStringForKey(USER_PARLO_ID, "");
    store.setStringForKey(USER_DISPLAY_NAME, "");
    store.setStringForKey(USER_IMAGE_URL, "");
    store.setBoolForKey(IS_LOGIN, false);
    store.setIntegerForKey(LEVEL, 1);
    store.setIntegerForKey(EXP, 0);
    store.setIntegerForKey(COINS, DefaultValue::Coin);
    store.setIntegerForKey(JEWELS, DefaultValue::Jewel);
    store.setIntegerForKey(WEEKLY_HIGH_SCROE, 0);
    store.setIntegerForKey(ALL_HIGH_SCROE, 0);
    // Stored as an ordinary number, so readers of the rank must treat 9999 as no rank.
    store.setIntegerForKey(SELF_RANKING, kUnranked);
    store.flush();
}

void setUserToken(engine::ProtectedStore& store, const std::string& token) {
    // Removing the entry leaves no blank token behind in the store.
    if (token.empty()) {
        store.removeValue(UserDataKeys::USER_TOKEN);
    } else {
        store.setValue(UserDataKeys::USER_TOKEN, token);
    }
}

std::string getUserToken(const engine::ProtectedStore& store) {
    return store.getValue(UserDataKeys::USER_TOKEN, "");
}

}  // namespace UserData
