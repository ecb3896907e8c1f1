/*
 * Checks the calls that cross between the game and its host platform, in both directions. Outgoing
 * calls end in fake host methods registered with the NativeBridgeHost singleton, which log name,
 * signature and arguments so that a test can compare the whole log. The incoming call,
 * saveTokenCpp, is judged by what it leaves in the settings store, the protected store and
 * GameConst::fromGuest. Host table, stores and flag are shared by the whole process, so the
 * fixtures point them at their own data before a test and tidy up after it.
 */
#include "game/platform/NativeBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/NativeBridgeHost.h"
#include "game/app/GameConst.h"
#include "game/app/UserDataKeys.h"
#include "game/platform/AdBannerNativeBridge.h"
#include "game/platform/NativeEntryPoints.h"
#include "game/platform/NativeLauncher.h"
#include "game/platform/TapjoyNativeBridge.h"

namespace {

using engine::NativeBridgeHost;

// The defaulted equality compares all three members, so one EXPECT_EQ on two vectors checks the
// number, order and content of calls.
struct HostCall {
    std::string name;
    std::string signature;
    std::vector<std::string> args;
    bool operator==(const HostCall&) const = default;
};

// A host that has every method of the bridge and records each call.
class NativeBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NativeBridgeHost::getInstance().clear();
        for (const auto& [name, signature] : kMethods) {
            NativeBridgeHost::getInstance().registerStaticMethod(
                platform::NativeBridge::kActivityClass, name, signature,
                [this, name = std::string(name),
                 signature = std::string(signature)](const std::vector<std::string>& a) {
                    // Logs the name and signature this handler was registered under, which shows
                    // the entry the host picked.
                    calls_.push_back({name, signature, a});
                    // Handlers share one type that returns text; for the methods ending in V the
                    // empty string is just a filler.
                    return std::string(name == "getAppVersionInJava" ? "3.4.5" : "");
                });
        }
    }
    // The handlers capture this, so they must leave the host before the fixture is destroyed, or a
    // later call would write into a dead calls_.
    void TearDown() override { NativeBridgeHost::getInstance().clear(); }

    // Signatures are JVM method descriptors: parameter types stand inside the parentheses and the
    // return type follows, with V for none.
    static constexpr std::pair<const char*, const char*> kMethods[] = {
        {"setBannerVisible", "()V"},
        {"setBannerHidden", "()V"},
        {"loadInterstitial", "()V"},
        {"setTapjoyUserIDJava", "(Ljava/lang/String;)V"},
        {"showTapjoyOfferWallJava", "()V"},
        {"openTwitter", "(Ljava/lang/String;)V"},
        {"openFacebook", "(Ljava/lang/String;)V"},
        {"getAppVersionInJava", "()Ljava/lang/String;"},
    };
    std::vector<HostCall> calls_;
};

TEST_F(NativeBridgeTest, EachOperationCallsItsHostMethodByNameAndSignatureWithItsText) {
    struct Case {
        std::function<void()> call;
        std::vector<HostCall> expected;
    };
    // The second argument of openTweetDialog picks the target: 0 reaches openTwitter, 1 reaches
    // openFacebook, and 2 must make no call at all. The Japanese text and the ampersand show that
    // the message arrives unescaped and unchanged.
    const std::vector<Case> cases = {
        {[] { platform::AdBannerNativeBridge::setBannerVisibleCpp(); },
         {{"setBannerVisible", "()V", {}}}},
        {[] { platform::AdBannerNativeBridge::setBannerHiddenCpp(); },
         {{"setBannerHidden", "()V", {}}}},
        {[] { platform::AdBannerNativeBridge::loadInterstitialCpp(); },
         {{"loadInterstitial", "()V", {}}}},
        {[] { platform::TapjoyNativeBridge::setTapjoyUserIDCpp("u-42"); },
         {{"setTapjoyUserIDJava", "(Ljava/lang/String;)V", {"u-42"}}}},
        {[] { platform::TapjoyNativeBridge::showTapjoyOfferWallCpp(); },
         {{"showTapjoyOfferWallJava", "()V", {}}}},
        {[] { NativeLauncher::openTweetDialog("はちみつ 1,234点", 0); },
         {{"openTwitter", "(Ljava/lang/String;)V", {"はちみつ 1,234点"}}}},
        {[] { NativeLauncher::openTweetDialog("x&y", 1); },
         {{"openFacebook", "(Ljava/lang/String;)V", {"x&y"}}}},
        {[] { NativeLauncher::openTweetDialog("nowhere", 2); }, {}},
        {[] { EXPECT_EQ(NativeLauncher::getAppVersion(), "3.4.5"); },
         {{"getAppVersionInJava", "()Ljava/lang/String;", {}}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Emptied for each case, so the expected list is the entire log and a surplus call fails
        // just like a missing one.
        calls_.clear();
        cases[i].call();
        EXPECT_EQ(calls_, cases[i].expected) << "case " << i;
    }
}

TEST_F(NativeBridgeTest, AMissingHostMethodIsSilentAndTheVersionIsThenEmpty) {
    NativeBridgeHost& host = NativeBridgeHost::getInstance();
    host.unregisterStaticMethod(platform::NativeBridge::kActivityClass, "getAppVersionInJava",
                                "()Ljava/lang/String;");
    host.unregisterStaticMethod(platform::NativeBridge::kActivityClass, "showTapjoyOfferWallJava",
                                "()V");
    EXPECT_EQ(NativeLauncher::getAppVersion(), "");
    platform::TapjoyNativeBridge::showTapjoyOfferWallCpp();
    // A method of the same name with another signature is not the one asked for.
    host.registerStaticMethod(platform::NativeBridge::kActivityClass, "setBannerVisible",
                              "(Ljava/lang/String;)V",
                              [](const auto&) { return std::string("wrong"); });
    host.unregisterStaticMethod(platform::NativeBridge::kActivityClass, "setBannerVisible", "()V");
    platform::AdBannerNativeBridge::setBannerVisibleCpp();
    // The recording handlers of the three methods called above were all unregistered first, so the
    // log stays empty.
    EXPECT_TRUE(calls_.empty());
}

TEST(NativeBridgeHostSignature, TextArgumentsAreCountedAndOtherTypesRefused) {
    const std::vector<std::tuple<std::string, int>> cases = {
        {"()V", 0},
        {"(Ljava/lang/String;)V", 1},
        {"(Ljava/lang/String;Ljava/lang/String;)V", 2},
        {"()Ljava/lang/String;", 0},
        {"(I)V", -1},
        {"(Ljava/lang/String;I)V", -1},
        {"V", -1},
        {"(Ljava/lang/String;", -1},
        {"", -1},
    };
    for (const auto& [signature, count] : cases) {
        EXPECT_EQ(NativeBridgeHost::textArgumentCount(signature), count) << signature;
    }
}

class SaveTokenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The running test's name is part of the path, which keeps tests of this fixture out of
        // each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-token-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off may have left files here, and an old token or login mark could
        // satisfy the checks.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::SettingsStore::setSharedFilePath((dir_ / "settings.json").string());
        engine::ProtectedStore::setSharedDirectory(dir_.string());
    }
    void TearDown() override {
        GameConst::fromGuest = false;
        std::error_code ec;
        // The error_code overload does not throw, so a directory that cannot be removed does not
        // fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    // Returns the whole file, or an empty string if it cannot be opened.
    std::string fileText(const char* name) const {
        std::ifstream in(dir_ / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(SaveTokenTest, TheTokenIsSealedTheLoginMarkedAndOnlyFlagOneMeansGuest) {
    const std::vector<std::tuple<int, bool>> cases = {
        {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [flag, guest] : cases) {
        // Starts from the opposite value, so the expected one can only come from the call.
        GameConst::fromGuest = !guest;
        // The flag makes each token different, so one left by the previous case would not match.
        // The word "secret" is common to them all and is what the file searches look for.
        const std::string token = "tok-" + std::to_string(flag) + "-secret";
        platform::saveTokenCpp(token, flag);
        EXPECT_EQ(GameConst::fromGuest, guest) << flag;
        EXPECT_EQ(engine::ProtectedStore::getInstance().getValue(UserDataKeys::USER_TOKEN, ""),
                  token)
            << flag;
        EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey(UserDataKeys::IS_LOGIN));
        EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey(UserDataKeys::IS_PL_USER));
        // Written at once, and the credential is in neither file in the clear.
        EXPECT_NE(fileText("settings.json").find(UserDataKeys::IS_LOGIN), std::string::npos);
        EXPECT_EQ(fileText("settings.json").find("secret"), std::string::npos);
        EXPECT_EQ(fileText("protected.json").find("secret"), std::string::npos);
    }
}

}  // namespace
