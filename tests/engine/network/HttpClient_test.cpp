/*
 * Runs the HTTP client against loopback servers and checks what reaches the server and what comes
 * back to the caller. A request goes out through the shared HttpClient, a worker carries out the
 * transfer, and the reply waits in the MainQueue until the test thread runs it, which is when the
 * callback fills an Outcome. Tests therefore send, pump the queue until delivery and then compare.
 * Each test ends by destroying the client, so limits changed in one are set afresh for the next.
 */
#include "engine/network/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/MainQueue.h"
#include "engine/network/LoopbackHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using quorvel_test::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

// What a callback saw, copied out because the response is used only inside the callback. The code
// starts at -1 so that an untouched record differs from a failed transfer, which reports 0.
struct Outcome {
    bool delivered = false;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string header;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HttpClient::getInstance()->setTimeouts(2000ms, 2000ms);
        HttpClient::getInstance()->setTotalTimeLimit(30000ms);
        HttpClient::getInstance()->setMaxResponseBytes(HttpClient::kDefaultMaxResponseBytes);
    }
    // The client must go before the queue runs: destroying it drops undelivered replies. In the
    // other order, a late callback could write into an Outcome of a test body that has already
    // ended.
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::MainQueue::instance().runPending();
    }

    // Sends one request and keeps filling in `out` when its reply is delivered.
    static void send(HttpRequest::Type type, const std::string& url, Outcome& out,
                     const std::string& body = {}, std::vector<std::string> headers = {}) {
        auto req = HttpRequest::create();
        req->setRequestType(type);
        req->setUrl(url);
        req->setTag(url);
        req->setHeaders(std::move(headers));
        if (!body.empty()) req->setRequestData(body.data(), body.size());
        // The callback holds out by reference, so out must live until the reply is delivered or
        // the client is destroyed.
        req->setResponseCallback([&out](HttpClient*, HttpResponse* r) {
            out.delivered = true;
            out.succeed = r->isSucceed();
            out.code = r->getResponseCode();
            out.body = r->getResponseDataString();
            out.header = r->getResponseHeader();
            out.error = r->getErrorBuffer();
            out.tag = r->getHttpRequest()->getTag();
            out.thread = std::this_thread::get_id();
        });
        // The local reference to the request ends with this function; the client keeps its own for
        // the duration of the transfer.
        HttpClient::getInstance()->send(req.get());
    }

    // The main loop, as the director runs it: the queue once per "frame".
    static bool pumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = 20000ms) {
        // The queue runs before the condition is checked, so a reply already waiting is seen on
        // the first pass. False means the limit ran out, which is why callers assert the result.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            engine::MainQueue::instance().runPending();
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST_F(HttpClientTest, ErrorStatusArrivesWithItsBodyOnTheMainThreadOnly) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::reply(500, "{\"error\":\"ゲスト\"}", "X-Quorvel: jar\r\n");
    });
    Outcome out;
    send(HttpRequest::Type::Post, server.url("/common/api/login/quorvel.json"), out,
         "game_user_id=7&coin=1000", {"Authorization: Basic dGVzdDp0ZXN0", "X-Extra: 1"});

    // The transfer finishes on a worker, but nothing is delivered until the queue runs.
    const auto end = std::chrono::steady_clock::now() + 10s;
    // Looks at the server's record instead of pumping, because pumping would deliver the reply and
    // spoil the check below.
    while (server.requests().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    // Leaves the reply time to come back, so that the check shows a finished transfer being held
    // and not merely a slow one.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(out.delivered);

    ASSERT_TRUE(pumpUntil([&] { return out.delivered; }));
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    // Success means that a complete reply arrived, whatever its status; callers have to look at
    // the code to notice the 500.
    EXPECT_TRUE(out.succeed);
    EXPECT_EQ(out.code, 500);
    EXPECT_EQ(out.body, "{\"error\":\"ゲスト\"}");
    EXPECT_NE(out.header.find("X-Quorvel: jar"), std::string::npos);
    EXPECT_EQ(out.tag, server.url("/common/api/login/quorvel.json"));

    // Exactly one request: the error status did not make the client send the POST again.
    ASSERT_EQ(server.requests().size(), 1u);
    const auto seen = server.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/common/api/login/quorvel.json");
    EXPECT_EQ(seen.body, "game_user_id=7&coin=1000");
    // Searching with the line ending included proves that the header value was sent whole, with
    // nothing appended.
    EXPECT_NE(seen.head.find("Authorization: Basic dGVzdDp0ZXN0\r\n"), std::string::npos);
    EXPECT_NE(seen.head.find("X-Extra: 1\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, EachMethodReachesTheServerAsItself) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::reply(200, r.method + ":" + r.body);
    });
    // The server echoes the method and the body it received. The same a=1 is given to all four
    // requests, and the expected GET echo shows that its body is not sent.
    const std::pair<HttpRequest::Type, std::string> cases[] = {
        {HttpRequest::Type::Get, "GET:"},
        {HttpRequest::Type::Post, "POST:a=1"},
        {HttpRequest::Type::Put, "PUT:a=1"},
        {HttpRequest::Type::Delete, "DELETE:a=1"},
    };
    Outcome outs[4];
    for (int i = 0; i < 4; ++i) {
        send(cases[i].first, server.url("/m"), outs[i], "a=1");
    }
    ASSERT_TRUE(pumpUntil([&] {
        return outs[0].delivered && outs[1].delivered && outs[2].delivered && outs[3].delivered;
    }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(outs[i].succeed) << outs[i].error;
        EXPECT_EQ(outs[i].code, 200);
        EXPECT_EQ(outs[i].body, cases[i].second);
    }
}

// A redirect is delivered as it is unless the request asked to follow it: a request with a
// body and credentials never reaches the other address on its own.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenTheRequestAsks) {
    // Declared before the redirecting server, whose handler calls other.url(), so that it is still
    // there for as long as that handler can run.
    LoopbackHttpServer other([](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::reply(200, "other:" + r.method + ":" + r.body);
    });
    LoopbackHttpServer first([&](const LoopbackHttpServer::Request& r) {
        // Status 307 asks for the same method and body at the new address, so a client that
        // followed it would repeat the POST with coin=1 there.
        return LoopbackHttpServer::reply(307, "moved", "Location: " + other.url(r.target) + "\r\n");
    });

    Outcome kept;
    send(HttpRequest::Type::Post, first.url("/api"), kept, "coin=1",
         {"Authorization: Basic dGVzdDp0ZXN0"});
    ASSERT_TRUE(pumpUntil([&] { return kept.delivered; }));
    EXPECT_TRUE(kept.succeed) << kept.error;
    EXPECT_EQ(kept.code, 307);
    EXPECT_EQ(kept.body, "moved");
    EXPECT_TRUE(other.requests().empty());

    Outcome followed;
    // Built by hand because the send helper has no way to switch on redirects.
    auto req = HttpRequest::create();
    req->setRequestType(HttpRequest::Type::Get);
    req->setUrl(first.url("/picture.png"));
    req->setFollowRedirects(true);
    req->setResponseCallback([&followed](HttpClient*, HttpResponse* r) {
        followed.delivered = true;
        followed.code = r->getResponseCode();
        followed.body = r->getResponseDataString();
    });
    HttpClient::getInstance()->send(req.get());
    ASSERT_TRUE(pumpUntil([&] { return followed.delivered; }));
    EXPECT_EQ(followed.code, 200);
    EXPECT_EQ(followed.body, "other:GET:");
    // One request in total: the followed GET arrived, and the earlier POST never did.
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_EQ(other.requests()[0].target, "/picture.png");
}

TEST_F(HttpClientTest, SilentServerFailsAfterTheReadTimeOut) {
    // Answering nothing keeps the connection open and silent, so the client can end the wait only
    // by its own time limit.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return std::nullopt; });
    HttpClient::getInstance()->setTimeouts(2000ms, 400ms);
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    send(HttpRequest::Type::Post, server.url("/never"), out, "x=1");
    ASSERT_TRUE(pumpUntil([&] { return out.delivered; }));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(out.code, 0);
    EXPECT_TRUE(out.body.empty());
    EXPECT_NE(out.error.find("read time-out"), std::string::npos) << out.error;
    // The lower bound shows that the client really waited for the 400 ms set above and did not
    // fail at once for another reason.
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 10s);  // well before the 30 s total cap: the read time-out ended it
    EXPECT_EQ(out.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, BrokenTransfersAreReportedAsFailures) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request& r) -> std::optional<std::string> {
            // The length is announced in the header: 2048 against a limit of 1500.
            if (r.target == "/huge-declared")
                return LoopbackHttpServer::reply(200, std::string(2048, 'x'));
            if (r.target == "/huge-streamed") {
                std::string chunk(1000, 'y');
                std::string out =
                    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
                // 3e8 is hexadecimal for 1000, so five chunks carry 5000 bytes. No total is
                // announced, so the client has to count while receiving; the limit of 1500 is
                // passed within the second chunk.
                for (int i = 0; i < 5; ++i) out += "3e8\r\n" + chunk + "\r\n";
                return out + "0\r\n\r\n";
            }
            // An empty answer closes the connection without sending a byte, whereas no answer at
            // all would leave it open.
            if (r.target == "/hang-up") return std::string();
            return LoopbackHttpServer::reply(200, "ok");
        });
    HttpClient::getInstance()->setMaxResponseBytes(1500);

    // A port where nobody listens: bind a server, note its port, let it go.
    int closedPort = 0;
    {
        // The temporary server is destroyed at the end of this statement, so its port is closed
        // before any request uses it.
        closedPort = LoopbackHttpServer([](const auto&) { return std::nullopt; }).port();
    }

    // The ftp address names the port of the running server, so a closed port cannot be the reason
    // for its failure.
    const std::pair<std::string, std::string> cases[] = {
        {server.url("/huge-declared"), "larger than 1500"},
        {server.url("/huge-streamed"), "larger than 1500"},
        {server.url("/hang-up"), ""},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", ""},
        {"file:///etc/passwd", ""},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/", ""},
        {"not a url", ""},
    };
    // Sized once and never resized, because the pending callbacks hold references to its elements.
    std::vector<Outcome> outs(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        send(HttpRequest::Type::Get, cases[i].first, outs[i]);
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& o : outs)
            if (!o.delivered) return false;
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_FALSE(outs[i].succeed);
        // Bytes received before a transfer broke off are not handed over, so a caller never
        // mistakes part of a reply for the whole.
        EXPECT_TRUE(outs[i].body.empty());
        EXPECT_FALSE(outs[i].error.empty());
        EXPECT_NE(outs[i].error.find(cases[i].second), std::string::npos) << outs[i].error;
    }
    // A reply just under the limit still arrives whole.
    HttpClient::getInstance()->setMaxResponseBytes(2048);
    Outcome fits;
    send(HttpRequest::Type::Get, server.url("/huge-declared"), fits);
    ASSERT_TRUE(pumpUntil([&] { return fits.delivered; }));
    EXPECT_TRUE(fits.succeed) << fits.error;
    // The body is exactly as long as the limit, so the limit itself is still accepted: 2048 of
    // 2048 passes.
    EXPECT_EQ(fits.body.size(), 2048u);
}

TEST_F(HttpClientTest, ShutdownAbortsTransfersInFlightAndJoinsTheWorkers) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return std::nullopt; });
    // With a read time-out of 60 s, a shutdown that takes less than 10 s must have aborted the
    // transfer instead of waiting for it to expire.
    HttpClient::getInstance()->setTimeouts(2000ms, 60000ms);
    Outcome out;
    send(HttpRequest::Type::Get, server.url("/never"), out);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (server.requests().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    // The request has to be at the server first; otherwise the shutdown would not be tested
    // against a transfer in flight.
    ASSERT_FALSE(server.requests().empty());

    const auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    engine::MainQueue::instance().runPending();
    EXPECT_FALSE(out.delivered);

    // A reply that arrived but was not delivered yet is dropped with the client: its
    // callback never runs and the client's reference to the request is given back.
    LoopbackHttpServer quick([](const auto&) { return LoopbackHttpServer::reply(200, "{}"); });
    bool called = false;
    auto req = HttpRequest::create();
    req->setRequestType(HttpRequest::Type::Get);
    req->setUrl(quick.url("/"));
    req->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
    // The previous client was destroyed above, so this call works with a new one.
    HttpClient::getInstance()->send(req.get());
    // One reference is held by req here and one by the client.
    EXPECT_EQ(req->getReferenceCount(), 2u);
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Polls the queue without running it, so the reply stays posted and undelivered when the
    // client is destroyed.
    while (engine::MainQueue::instance().empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(engine::MainQueue::instance().empty());
    HttpClient::destroyInstance();
    // Checked before the queue runs: the shutdown itself gives the reference back, and the later
    // run must not release it a second time.
    EXPECT_EQ(req->getReferenceCount(), 1u);
    engine::MainQueue::instance().runPending();
    EXPECT_FALSE(called);
    EXPECT_EQ(req->getReferenceCount(), 1u);

    // A fresh client works after the old one is gone.
    LoopbackHttpServer answering([](const auto&) { return LoopbackHttpServer::reply(200, "{}"); });
    Outcome again;
    send(HttpRequest::Type::Get, answering.url("/"), again);
    ASSERT_TRUE(pumpUntil([&] { return again.delivered; }));
    EXPECT_EQ(again.body, "{}");
}

}  // namespace
