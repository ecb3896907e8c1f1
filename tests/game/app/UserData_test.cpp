/*
 * Checks how a saved player profile is changed by deltas and how it is put back to its starting
 * values. Each test has a settings store on its own temporary file: it writes a known profile,
 * runs one operation, and compares the result. Reading through a second store opened on the same
 * path shows that the operation also wrote the file and did not just change values in memory.
 */
#include "game/app/UserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/io/SettingsStore.h"
#include "game/app/UserDataKeys.h"

namespace {

namespace K = UserDataKeys;

class UserDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device device;
        // The random number in the name keeps tests that run at the same time from sharing a file.
        path_ = std::filesystem::temp_directory_path() /
                ("quorvel-userdata-" + std::to_string(device()) + ".json");
        store_ = std::make_unique<engine::SettingsStore>(path_.string());
    }
    void TearDown() override {
        // The store is destroyed before its file is removed, so it cannot touch the path
        // afterwards. The error code overload keeps a failed removal from throwing.
        store_.reset();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    struct Profile {
        int level, exp, coins, jewels, life;
        bool operator==(const Profile&) const = default;
    };
    // Writes all five values, so nothing from the previous case carries over into the next one.
    void put(const Profile& p) {
        store_->setIntegerForKey(K::LEVEL, p.level);
        store_->setIntegerForKey(K::EXP, p.exp);
        store_->setIntegerForKey(K::COINS, p.coins);
        store_->setIntegerForKey(K::JEWELS, p.jewels);
        store_->setIntegerForKey(K::LIFE_POINTS, p.life);
    }
    // Takes the store as a parameter so that the same reading serves the live store and one
    // freshly opened from the file.
    static Profile read(const engine::SettingsStore& s) {
        return {s.getIntegerForKey(K::LEVEL), s.getIntegerForKey(K::EXP),
                s.getIntegerForKey(K::COINS), s.getIntegerForKey(K::JEWELS),
                s.getIntegerForKey(K::LIFE_POINTS)};
    }

    std::filesystem::path path_;
    std::unique_ptr<engine::SettingsStore> store_;
};

TEST_F(UserDataTest, UpdateAddsCapsAndResetsExperience) {
    struct Case {
        const char* what;
        Profile before;
        Profile delta;
        Profile after;
    };
    // An experience delta of -1 is a command to reset, so 420 becomes 0, while -2 is simply added
    // and turns 10 into 8. Caps apply to the sum: 6000000 + 5000000 coins end at 9999999. In the
    // level-up case the level rises only by its own delta, and 90 + 15 stays 105.
    const Case cases[] = {
        {"experience -1 resets it and nothing else",
         {3, 420, 500, 7, 4},
         {0, -1, 0, 0, 0},
         {3, 0, 500, 7, 4}},
        {"coins capped", {1, 0, 6000000, 0, 0}, {0, 0, 5000000, 0, 0}, {1, 0, 9999999, 0, 0}},
        {"life points capped", {1, 0, 0, 0, 999}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 999}},
        {"jewels capped", {1, 0, 0, 998, 0}, {0, 0, 0, 5, 0}, {1, 0, 0, 999, 0}},
        {"spends go below the start, no lower clamp",
         {2, 10, 300, 5, 1},
         {0, 0, -300, -5, -1},
         {2, 10, 0, 0, 0}},
        {"a level-up with experience carried",
         {4, 90, 100, 1, 5},
         {1, 15, 500, 0, 5},
         {5, 105, 600, 1, 10}},
        {"experience -2 is a plain delta", {1, 10, 0, 0, 0}, {0, -2, 0, 0, 0}, {1, 8, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.before);
        UserData::update(*store_, c.delta.level, c.delta.exp, c.delta.coins, c.delta.jewels,
                         c.delta.life);
        EXPECT_TRUE(read(*store_) == c.after);
        // Flushed: a fresh reader of the file sees the same profile.
        EXPECT_TRUE(read(engine::SettingsStore(path_.string())) == c.after);
    }
}

TEST_F(UserDataTest, ResetStartsANewProfileAndLeavesLifePointsAlone) {
    put({12, 345, 67, 8, 3});
    store_->setStringForKey(K::USER_ID, "u-77");
    store_->setStringForKey(K::USER_PARLO_ID, "pl-77");
    store_->setStringForKey(K::USER_DISPLAY_NAME, "はなこ");
    store_->setStringForKey(K::USER_IMAGE_URL, "http://127.0.0.1/a.png");
    store_->setBoolForKey(K::IS_LOGIN, true);
    store_->setIntegerForKey(K::WEEKLY_HIGH_SCROE, 5000);
    store_->setIntegerForKey(K::ALL_HIGH_SCROE, 9000);
    store_->setIntegerForKey(K::SELF_RANKING, 2);
    // The test never wrote this key, so the value comes from the default, which is true; after the
    // reset a stored false must win over it.
    EXPECT_TRUE(store_->getBoolForKey(K::FIRST_PLAY, K::FIRST_PLAY_DEFAULT));

    UserData::resetProfile(*store_);

    // Opened only after the reset, so it sees just what reached the file.
    const engine::SettingsStore s(path_.string());
    EXPECT_FALSE(s.getBoolForKey(K::FIRST_PLAY, K::FIRST_PLAY_DEFAULT));
    for (const char* key :
         {K::USER_ID, K::USER_PARLO_ID, K::USER_DISPLAY_NAME, K::USER_IMAGE_URL}) {
        EXPECT_EQ(s.getStringForKey(key, "unset"), "") << key;
    }
    // The fallback is the opposite of the expected value, here and with -1 for the scores below,
    // so a key that was dropped instead of written would fail the check.
    EXPECT_FALSE(s.getBoolForKey(K::IS_LOGIN, true));
    // The 3 life points are those put in at the start; level, experience, coins and jewels are
    // back at 1, 0, 1000 and 50.
    EXPECT_TRUE(read(s) == (Profile{1, 0, 1000, 50, 3}));
    EXPECT_EQ(s.getIntegerForKey(K::SELF_RANKING), 9999);
    EXPECT_EQ(s.getIntegerForKey(K::WEEKLY_HIGH_SCROE, -1), 0);
    EXPECT_EQ(s.getIntegerForKey(K::ALL_HIGH_SCROE, -1), 0);
}

}  // namespace
