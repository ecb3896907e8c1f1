#pragma once

#include <string>

namespace engine {
class SettingsStore;
class ProtectedStore;
}  // namespace engine

// The stored profile's two writers that are not tied to one screen: the change by deltas that
// every credit and spend goes through, and the reset before a first registration. Both work on
// the store passed in (the shared one in the game, a temporary one in tests) and flush it.
namespace UserData {

// Level and experience are added; an experience delta of -1 resets experience to 0 instead.
// Coins, jewels and life points are added and capped (there is no lower bound: callers spend
// only what they found available).
void update(engine::SettingsStore& store, int levelDelta, int expDelta, int coinsDelta,
            int jewelsDelta, int lifePointsDelta);

// The profile a new registration starts from: identity cleared, level 1, starting coins and
// jewels, no high scores, unranked. Life points are left to the caller; the local database is
// emptied by the title scene, which owns it.
void resetProfile(engine::SettingsStore& store);

// The messenger login token lives only in the protected store (sealed at rest), never in the
// settings file; an empty token removes it.
void setUserToken(engine::ProtectedStore& store, const std::string& token);
std::string getUserToken(const engine::ProtectedStore& store);

}  // namespace UserData
