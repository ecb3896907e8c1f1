// What one client may take before its request is whole is bounded: the size of the head, the
// time it takes, and the size of the body; clients that trickle do not hold up the others.
#include "RawConnection.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

class Bounds : public ServerFixture {
  protected:
    void SetUp() override { ServerFixture::SetUp(); }
    void start(int requestSeconds) {
        startServer(true, localTime(2026, 12, 23, 12, 0, 0),
                    [&](server::ServerOptions& o) { o.http.requestSeconds = requestSeconds; });
    }
};

}  // namespace

TEST_F(Bounds, FormBodiesUpToTheServersOwnLimitAreTaken) {
    start(60);
    // Opening a whole mailbox at once: a few thousand ids, far beyond the HTTP library's own
    // small limit for form bodies.
    std::string body = std::string("game_user_id=") + kHana + "&box=all";
    for (int id = 1; body.size() < 20 * 1024; ++id) body += "&id%5B%5D=" + std::to_string(id);
    Reply r = api("box", body);
    EXPECT_EQ(r.status, 200) << r.body;
    // Past the server's limit the body is refused as too large, with its JSON error.
    Reply tooLarge = api("box", body + "&pad=" + std::string(300 * 1024, 'x'));
    EXPECT_EQ(tooLarge.status, 413);
    ASSERT_TRUE(tooLarge.json.IsObject());
    EXPECT_TRUE(tooLarge.json.HasMember("error"));
}

TEST_F(Bounds, AnEndlessRequestLineIsRefusedBeforeItEnds) {
    start(600);
    RawConnection conn(port_);
    ASSERT_TRUE(conn.connected());
    // A megabyte of request line that never ends: the refusal comes while the line is still
    // open, so the server cannot have waited to hold the whole of it.
    ASSERT_TRUE(conn.send("GET /" + std::string(1024 * 1024, 'a')));
    const RawReply r = conn.readReply();
    EXPECT_EQ(r.status, 414);
    EXPECT_NE(r.body.find("\"error\""), std::string::npos);
    // The same for a header line that never ends.
    RawConnection headers(port_);
    ASSERT_TRUE(headers.send("GET / HTTP/1.1\r\nHost: t\r\nX-A: " + std::string(1024 * 1024, 'a')));
    EXPECT_EQ(headers.readReply().status, 431);
    // And the server goes on serving.
    EXPECT_EQ(api("boot", "").status, 200);
}

TEST_F(Bounds, ClientsTricklingTheirHeadsDoNotHoldUpOthers) {
    start(600);  // the trickling clients stay open for the whole test
    const std::string head =
        std::string("POST /common/api/boot/quorvel.json HTTP/1.1\r\nHost: t\r\nAuthorization: ") +
        kAuth + "\r\n";
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port_));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send(head));
    }
    // Far more trickling clients than the machine has cores; a whole request still goes first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(api("boot", "").status, 200);
    for (const auto& s : slow) EXPECT_FALSE(s->hasReplyNow()) << "nothing answered half a head";
    // Each trickling client is answered once its head is whole.
    for (const auto& s : slow) ASSERT_TRUE(s->send("Content-Length: 0\r\n\r\n"));
    for (const auto& s : slow) EXPECT_EQ(s->readReply().status, 200);
}

TEST_F(Bounds, AHeadThatTakesTooLongIsRefusedWithATimeout) {
    start(1);
    RawConnection conn(port_);
    ASSERT_TRUE(conn.send("GET / HTTP/1.1\r\nHost: t\r\n"));
    const RawReply r = conn.readReply();  // the server gives up on the head by itself
    EXPECT_EQ(r.status, 408);
    EXPECT_NE(r.body.find("\"error\""), std::string::npos);
    RawConnection line(port_);
    ASSERT_TRUE(line.send("GET /sl"));
    EXPECT_EQ(line.readReply().status, 408);
}
