// Requests without the credential, and bodies the server must refuse rather than guess at.
#include "ServerFixture.h"

using namespace servertest;

namespace {

// The tests use the demo players, so the server starts in SetUp, with its clock pinned.
class Input : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        startServer(true, localTime(2026, 12, 23, 12, 0, 0));
    }
    // Reads the table through the running server's own database handle, which is why the server's
    // mutex is held for the whole query.
    int64_t plays() {
        std::lock_guard<std::mutex> lock(server_->database().mutex());
        server::Statement st(server_->database().handle(), "SELECT COUNT(*) FROM plays");
        // COUNT(*) gives one row even for an empty table, so a single step is enough before
        // reading the value.
        st.step();
        return st.getInt(0);
    }
};

}  // namespace

TEST_F(Input, EveryApiCallNeedsTheConfiguredCredential) {
    const std::string body = std::string("game_user_id=") + kHana + "&score=100";
    // Taken as a baseline, so the checks don't depend on how many plays the table already holds.
    const int64_t before = plays();
    for (const std::string& auth :
         {std::string(), std::string("Basic cXVvcnZlbF9jbGllbnQ6aG9uZXktamFyLTg="),
          std::string("Basic cXVvcnZlbF9jbGllbnQ6"), std::string("Bearer x"),
          std::string("Basic cXVvcnZlbF9jbGllbnQ6aG9uZXktamFyLTc=x")}) {
        Reply r = post("/common/api/clear/quorvel.json", body, auth);
        EXPECT_EQ(r.status, 401) << "'" << auth << "'";
        ASSERT_TRUE(r.json.IsObject());
        EXPECT_TRUE(r.json.HasMember("error"));
    }
    EXPECT_EQ(post("/common/api/boot/quorvel.json", "", "").status, 401);
    // An unknown call without the credential gives 401, while the next test gets 404 for it with
    // the credential: the credential is checked before the name is looked up.
    EXPECT_EQ(post("/common/api/nothing/quorvel.json", "", "").status, 401);
    EXPECT_EQ(plays(), before) << "a refused call writes nothing";
    // The same body now succeeds and adds one row, so the refusals above were due to the
    // credential and not to the body.
    EXPECT_EQ(api("clear", body).status, 200);
    EXPECT_EQ(plays(), before + 1);
}

TEST_F(Input, MalformedBodiesAreRefusedWithAJsonError) {
    const std::string hana = kHana;
    struct Case {
        const char* piece;
        std::string body;
        int status;
    };
    // 400 stands for a field that is missing or unreadable, 403 for a token that is not accepted,
    // and 404 for a well-formed id without a player or for an unknown call. The score 99999999999
    // is above the 32-bit limit of 2147483647 and must be refused, not wrapped. A present with
    // was_present=1 also has to name the request it answers.
    const std::vector<Case> cases = {
        {"clear", "game_user_id=" + hana, 400},
        {"clear", "game_user_id=" + hana + "&score=12,000", 400},
        {"clear", "game_user_id=" + hana + "&score=", 400},
        {"clear", "game_user_id=" + hana + "&score=99999999999", 400},
        {"clear", "score=100", 400},
        {"clear", "game_user_id=abc&score=100", 400},
        {"clear", "game_user_id=" + hana + "&score=1%", 400},
        {"clear", "game_user_id=424242&score=100", 404},
        {"login", "game_user_id=" + hana + "&gem=50&coin=lots&heart=5", 400},
        {"heart", "game_user_id=" + hana + "&heart_count=-1&fluctuation=4", 400},
        {"heart", "game_user_id=" + hana + "&heart_count=-1&fluctuation=4&reason=cheat", 400},
        {"new", "career=Android", 400},
        {"new", "token=not-a-token&career=Android", 403},
        {"update", "game_user_id=", 400},
        {"ranking", "game_user_id=1e5", 400},
        {"list", "list=some&game_user_id=" + hana, 400},
        {"box", "game_user_id=" + hana + "&box=all", 400},
        {"box", "game_user_id=" + hana + "&id[]=x&box=all", 400},
        {"box", "game_user_id=" + hana + "&id[]=1&box=everything", 400},
        {"present",
         "url_parameter=u&image_url=i&game_user_id=" + hana +
             "&present_game_user_id=100003&was_present=1",
         400},
        {"present",
         "url_parameter=u&image_url=i&game_user_id=" + hana +
             "&present_game_user_id=100003&was_present=7",
         400},
        {"nothing", "", 404},
    };
    const int64_t before = plays();
    for (const Case& c : cases) {
        Reply r = api(c.piece, c.body);
        EXPECT_EQ(r.status, c.status) << c.piece << " " << c.body << " -> " << r.body;
        // RapidJSON asserts when HasMember is called on something other than an object, so the
        // test has to stop here first.
        ASSERT_TRUE(r.json.IsObject()) << c.piece << " " << c.body;
        EXPECT_TRUE(r.json.HasMember("error")) << c.piece << " " << c.body;
    }
    EXPECT_EQ(plays(), before);
}
