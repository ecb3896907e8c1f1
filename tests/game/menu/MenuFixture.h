#pragma once
// The menu against the real stand-in server: the launch on a null renderer with the built
// asset tree, a temporary writable directory (settings file and "save.db"), the shared
// configuration for the credential, a pinned calendar clock, and the quorvel-server program on
// a loopback port.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "game/app/GameConst.h"
#include "game/app/UserDataKeys.h"
#include "game/net/HelperFixture.h"
#include "game/net/LocalDatabase.h"
#include "game/net/NetFixture.h"
#include "game/net/Replies.h"
#include "game/net/RequestBodies.h"

namespace menutest {

namespace K = UserDataKeys;

// Monday 2026-01-05 12:00:00 UTC.
inline constexpr std::int32_t kNow = 1767614400;

class MenuTest : public nettest::HelperTest {
  protected:
    void SetUp() override {
        engine::Clock::instance().pin(kNow);
        HelperTest::SetUp();
        LocalDatabase::reset();
        GameConst::restartFlag = true;
        GameConst::showHishScoreAd = false;
        // The launch ran frames, which move a pinned clock; every test starts at kNow.
        at(0);
    }
    void TearDown() override {
        HelperTest::TearDown();
        server_.stop();
        engine::LayoutLoader::clearCache();
        engine::Clock::instance().unpin();
    }

    void startServer(bool seedDemo = false) {
        ASSERT_TRUE(server_.start(dir_.string() + "/server.db", seedDemo))
            << nettest::serverProgram();
        Urls::setApiRoot(server_.apiRoot());
    }
    std::string serverDb() const { return dir_.string() + "/server.db"; }

    // A guest account on the server; its id is stored as the player's.
    std::string registerGuest() {
        Exchange reply = exchange(Urls::NEW, RequestBodies::registration(""));
        std::string id = Replies::newGameUserId(reply.first).value_or("");
        store().setStringForKey(K::USER_ID, id);
        store().flush();
        return id;
    }
    // The clock moved to kNow + seconds (the frames then run from there).
    void at(double seconds) { engine::Clock::instance().pin(kNow + seconds); }

    nettest::StandInServer server_;
};

}  // namespace menutest
