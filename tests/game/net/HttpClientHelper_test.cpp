// The request helper's failure table and loading screen, on the real scene frame against a
// scripted loopback server (the shapes the stand-in server never sends).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/network/LoopbackHttpServer.h"
#include "engine/ui/Text.h"
#include "game/net/HelperFixture.h"

namespace nettest {
namespace {

using quorvel_test::LoopbackHttpServer;

std::optional<std::string> scripted(const LoopbackHttpServer::Request& r) {
    const std::string json = "Content-Type: application/json\r\n";
    if (r.target == "/ok/quorvel.json") return LoopbackHttpServer::reply(200, "{}", json);
    if (r.target == "/array/quorvel.json") return LoopbackHttpServer::reply(200, "[1,2]", json);
    if (r.target == "/fail/quorvel.json") return LoopbackHttpServer::reply(500, "{}", json);
    if (r.target == "/html/quorvel.json")
        return LoopbackHttpServer::reply(200, "<html>busy</html>");
    if (r.target == "/empty/quorvel.json") return LoopbackHttpServer::reply(200, "");
    if (r.target == "/fail-empty/quorvel.json") return LoopbackHttpServer::reply(502, "");
    if (r.target == "/slow/quorvel.json") {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return LoopbackHttpServer::reply(200, "{\"a\":1}", json);
    }
    if (r.target == "/api/update/quorvel.json") return LoopbackHttpServer::reply(503, "");
    if (r.target == "/silent/quorvel.json") return std::nullopt;
    return LoopbackHttpServer::reply(404, "");
}

// A port nobody listens on: bound, then closed again.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

class HttpClientHelperTest : public HelperTest {
  protected:
    LoopbackHttpServer server_{scripted};
    std::string at(const std::string& piece) { return server_.url("/" + piece + "/quorvel.json"); }
};

TEST_F(HttpClientHelperTest, FailureTable) {
    struct Case {
        std::string url;
        int calls;
        const char* firstJson;  // nullptr: the first call saw a null document
        bool dialog;
    };
    Urls::setApiRoot(server_.url("/api/"));
    const Case cases[] = {
        {at("ok"), 1, "{}", false},
        {at("array"), 1, "[1,2]", false},
        // A JSON error reply never reaches the handler.
        {at("fail"), 0, nullptr, true},
        {at("html"), 0, nullptr, true},
        {at("empty"), 0, nullptr, false},
        {at("fail-empty"), 0, nullptr, true},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x/quorvel.json", 0, nullptr, true},
        {Urls::UPDATE, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        closeErrorDialog();
        Exchange e = exchange(c.url, "game_user_id=1");
        EXPECT_EQ(e.calls, c.calls);
        if (c.calls > 0 && c.firstJson) {
            rapidjson::Document expected;
            expected.Parse(c.firstJson);
            EXPECT_TRUE(e.first == expected);
        }
        if (c.calls > 0 && !c.firstJson) {
            EXPECT_TRUE(e.lastWasNull);
        }
        ModalLayer_u00_error* dialog = errorDialog();
        ASSERT_EQ(dialog != nullptr, c.dialog);
        if (dialog) {
            auto* text =
                dynamic_cast<engine::ui::Text*>(dialog->findUI("PageContainer/Window/Message"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getString(), "通信エラーです。\nタイトル画面に戻ります。");
            EXPECT_EQ(dialog->getLocalZOrder(), 2147483647);
        }
        EXPECT_EQ(scene_->getLoadingMiniScreenCount(), 0);
        EXPECT_FALSE(miniScreen()->isVisible());
    }
}

TEST_F(HttpClientHelperTest, UpdateWithAJsonFailureCallsBackOnlyWithNull) {
    LoopbackHttpServer jsonFailure([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::reply(500, "{\"e\":1}", "Content-Type: application/json\r\n");
    });
    Urls::setApiRoot(jsonFailure.url("/common/api/"));
    Exchange e = exchange(Urls::UPDATE, "game_user_id=1");
    EXPECT_EQ(e.calls, 1);
    EXPECT_TRUE(e.lastWasNull);
    EXPECT_EQ(errorDialog(), nullptr);
}

TEST_F(HttpClientHelperTest, RequestCarriesTheConfiguredCredentialAndTheRawBody) {
    exchange(at("ok"), "game_user_id=100&score=12000");
    ASSERT_EQ(server_.requests().size(), 1u);
    const auto requests = server_.requests();
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "game_user_id=100&score=12000");
    EXPECT_NE(r.head.find("Authorization: Basic cXVvcnZlbF9jbGllbnQ6aG9uZXktamFyLTc=\r\n"),
              std::string::npos);
}

TEST_F(HttpClientHelperTest, TwoRequestsBackToBackShowTheSmallLoadingScreenOnce) {
    Exchange slow, quick;
    post(at("slow"), "a=1", slow);
    post(at("ok"), "a=2", quick);
    EXPECT_EQ(scene_->getLoadingMiniScreenCount(), 2);
    EXPECT_TRUE(miniScreen()->isVisible());
    ASSERT_TRUE(frameUntil([&] { return quick.calls == 1; }, 20000));
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(scene_->getLoadingMiniScreenCount(), 1);
    EXPECT_TRUE(miniScreen()->isVisible());
    ASSERT_TRUE(settle());
    EXPECT_EQ(slow.calls, 1);
    EXPECT_FALSE(miniScreen()->isVisible());
    EXPECT_EQ(errorDialog(), nullptr);
}

TEST_F(HttpClientHelperTest, WithoutCallbackASuccessOnlyHidesTheLoadingScreen) {
    Exchange none;
    post(at("ok"), "a=1", none, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(none.calls, 0);
    EXPECT_EQ(errorDialog(), nullptr);
}

// A game server reply that sends the request elsewhere (another port here) is a failed
// request: nothing is posted to the other address, and the redirect's own JSON body is not
// taken as the answer.
TEST_F(HttpClientHelperTest, RedirectedRequestIsAFailureAndNeverReachesTheOtherAddress) {
    LoopbackHttpServer foreign([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::reply(200, "{\"userCoins\":999999}",
                                         "Content-Type: application/json\r\n");
    });
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        closeErrorDialog();
        LoopbackHttpServer redirecting([&](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::reply(status, "{\"moved\":1}",
                                             "Content-Type: application/json\r\nLocation: " +
                                                 foreign.url("/common/api/play/quorvel.json") +
                                                 "\r\n");
        });
        Exchange e = exchange(redirecting.url("/common/api/play/quorvel.json"), "score=12000");
        EXPECT_EQ(e.calls, 0);
        EXPECT_NE(errorDialog(), nullptr);
        EXPECT_EQ(redirecting.requests().size(), 1u);
    }
    EXPECT_TRUE(foreign.requests().empty());
}

TEST_F(HttpClientHelperTest, ServerThatAcceptsAndNeverAnswersTimesOutIntoTheErrorDialog) {
    const auto start = std::chrono::steady_clock::now();
    Exchange e = exchange(at("silent"), "a=1");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.calls, 0);
    EXPECT_NE(errorDialog(), nullptr);
    EXPECT_GE(waited, std::chrono::seconds(9));
}

}  // namespace
}  // namespace nettest
