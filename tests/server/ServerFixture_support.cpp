/*
 * Gives each test its own directory, database file and server, and turns HTTP replies into a
 * status, a text and parsed JSON. SetUp fixes the time zone and the paths but starts nothing:
 * startServer has to run before any request, because it sets port_. Calling it again within a test
 * opens the same database file with a new server. TearDown destroys the server before it deletes
 * the directory.
 */
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>

#include "ServerFixture.h"

namespace servertest {

std::string tempDir() {
    static std::atomic<int> counter{0};
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("quorvel-server-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // The process id keeps parallel test runs apart and the counter keeps calls within one run
    // apart; an earlier process with the same id may still have left a directory here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

server::Config testConfig() {
    server::Config c = server::Config::withDefaults();
    c.set("basic_user", "quorvel_client");
    c.set("basic_password", "honey-jar-7");
    c.set("parlo_demo_password", "parlo-demo");
    return c;
}

void expectShape(const rapidjson::Value& v,
                 std::initializer_list<std::pair<const char*, J>> members) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(v.IsObject());
    // With equal counts and each listed name found below, no extra member can hide, as long as
    // `members` names nothing twice.
    EXPECT_EQ(v.MemberCount(), members.size());
    for (const auto& [name, type] : members) {
        ASSERT_TRUE(v.HasMember(name)) << "missing member " << name;
        const auto& m = v[name];
        switch (type) {
            case J::Text:
                EXPECT_TRUE(m.IsString()) << name;
                break;
            case J::TextOrNull:
                EXPECT_TRUE(m.IsString() || m.IsNull()) << name;
                break;
            case J::Object:
                EXPECT_TRUE(m.IsObject()) << name;
                break;
            case J::ObjectOrNull:
                EXPECT_TRUE(m.IsObject() || m.IsNull()) << name;
                break;
            case J::Array:
                EXPECT_TRUE(m.IsArray()) << name;
                break;
        }
    }
}

// mktime reads the process's time zone, so call this after SetUp: 2026-12-23 12:00:00 then means
// 03:00:00 UTC.
int64_t localTime(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

void ServerFixture::SetUp() {
    // Weeks and mail dates follow local time; the tests run in Japan's zone.
    setenv("TZ", "JST-9", 1);
    // POSIX counts offsets westward, so "JST-9" is nine hours ahead of UTC; tzset makes the C
    // library take up the new value.
    tzset();
    dir_ = tempDir();
    dbPath_ = dir_ + "/server.db";
}

void ServerFixture::TearDown() {
    server_.reset();
    std::filesystem::remove_all(dir_);
}

void ServerFixture::startServer(bool seed, int64_t now) {
    startServer(seed, now, [](server::ServerOptions&) {});
}

void ServerFixture::startServer(bool seed, int64_t now,
                                const std::function<void(server::ServerOptions&)>& tune) {
    // The old server goes first, so two of them never hold the same database file at once.
    server_.reset();
    server::ServerOptions o;
    o.pinnedAt = now;
    o.dbPath = dbPath_;
    o.config = testConfig();
    o.seedDemo = seed;
    // Runs after the defaults are filled in, so a test can override any of them.
    tune(o);
    server_ = std::make_unique<server::GameServer>(o);
    port_ = server_->start();
}

namespace {

Reply toReply(const httplib::Result& res) {
    Reply r;
    if (!res) return r;
    r.status = res->status;
    r.body = res->body;
    if (r.json.Parse(r.body.c_str()).HasParseError()) r.json.SetNull();
    return r;
}

}  // namespace

Reply ServerFixture::post(const std::string& path, const std::string& body,
                          const std::string& authorization) {
    httplib::Client c("127.0.0.1", port_);
    httplib::Headers h;
    if (!authorization.empty()) h.emplace("Authorization", authorization);
    return toReply(c.Post(path.c_str(), h, body, "application/x-www-form-urlencoded"));
}

Reply ServerFixture::get(const std::string& path) {
    httplib::Client c("127.0.0.1", port_);
    return toReply(c.Get(path.c_str()));
}

// EXPECT is used because gtest's ASSERT macros need a void function; a reply without an id gives
// an empty string.
std::string ServerFixture::newGuest() {
    Reply r = api("new", "token=&career=Android");
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json.IsObject() && r.json.HasMember("game_user_id")
               ? r.json["game_user_id"].GetString()
               : "";
}

std::string ServerFixture::loginParlo(const std::string& parloId, std::string* tokenOut) {
    // The percent-encoded x-success value is the same address that `marker` looks for in the page.
    Reply page = post("/parlo/auth",
                      "user_id=" + parloId +
                          "&password=parlo-demo&x-success=quorvel%3A%2F%2FauthAcceptTranslation",
                      "");
    EXPECT_EQ(page.status, 200) << page.body;
    const std::string marker = "quorvel://authAcceptTranslation?token=";
    const auto at = page.body.find(marker);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return {};
    const auto from = at + marker.size();
    // The token runs up to the next double quote: from `token=abc"` it takes abc.
    const std::string token = page.body.substr(from, page.body.find('"', from) - from);
    if (tokenOut) *tokenOut = token;
    Reply r = api("new", "token=" + token + "&career=Android");
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json.IsObject() && r.json.HasMember("game_user_id")
               ? r.json["game_user_id"].GetString()
               : "";
}

}  // namespace servertest
