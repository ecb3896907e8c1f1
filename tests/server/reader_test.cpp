// Reads run on connections of their own beside the writer: they are answered while the
// writing connection is taken.
#include "ServerFixture.h"

using namespace servertest;

namespace {

class Readers : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        startServer(true, localTime(2026, 12, 23, 12, 0, 0));
    }
};

}  // namespace

TEST_F(Readers, ReadsAreAnsweredWhileTheWriterIsBusy) {
    std::string token;
    loginParlo("pl_kuma", &token);
    ASSERT_EQ(api("clear", std::string("game_user_id=") + kHana + "&score=4321").status, 200);
    {
        // Holding the writer's lock stands for a commit that takes its time.
        std::lock_guard<std::mutex> lock(server_->database().mutex());
        Reply ranking = api("ranking", std::string("game_user_id=") + kHana);
        EXPECT_EQ(ranking.status, 200) << ranking.body;
        EXPECT_NE(ranking.body.find("4321"), std::string::npos) << "the last commit is seen";
        EXPECT_EQ(api("update", std::string("game_user_id=") + kHana).status, 200);
        EXPECT_EQ(api("playUserList", std::string("game_user_id=") + kHana).status, 200);
        Reply check = post("/parlo/api/token", "token=" + token, kAuth);
        EXPECT_EQ(check.status, 200);
        EXPECT_TRUE(check.json.IsObject() && check.json["valid"].GetBool());
        EXPECT_EQ(get("/avatar/pl_hana.png").status, 200);
    }
    // A read connection cannot write: a write still goes through the commit.
    EXPECT_EQ(api("clear", std::string("game_user_id=") + kHana + "&score=5").status, 200);
}
