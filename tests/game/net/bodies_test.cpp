// Endpoint addresses, form bodies, reply numbers and the Basic credential.
#include <gtest/gtest.h>

#include <string>

#include "game/app/AppConfig.h"
#include "game/net/BasicAuthorization.h"
#include "game/net/FormBody.h"
#include "game/net/ReplyNumber.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"

namespace {

TEST(Urls, EachEndpointIsRootPieceAppNameExtension) {
    Urls::setApiRoot("http://127.0.0.1:9/common/api/");
    const std::pair<const std::string*, const char*> cases[] = {
        {&Urls::BOOT, "boot"},
        {&Urls::LOGIN, "login"},
        {&Urls::NEW, "new"},
        {&Urls::UPDATE, "update"},
        {&Urls::PLAYUSERLIST, "playUserList"},
        {&Urls::RANKING, "ranking"},
        {&Urls::OLD_RANKING, "oldRanking"},
        {&Urls::CLEAR, "clear"},
        {&Urls::INVITATION, "invitation"},
        {&Urls::HEART, "heart"},
        {&Urls::REQUEST, "request"},
        {&Urls::PRESENT, "present"},
        {&Urls::LIST, "list"},
        {&Urls::RECEIVE, "receive"},
        {&Urls::BOX, "box"},
        {&Urls::PRIZE, "prize"},
    };
    for (const auto& [url, piece] : cases) {
        EXPECT_EQ(*url, std::string("http://127.0.0.1:9/common/api/") + piece + "/quorvel.json");
    }
}

TEST(FormBody, ValuesAreFormEncodedSoNoValueCanAddAField) {
    const std::pair<std::string, std::string> cases[] = {
        {"100001", "100001"},
        {"-1", "-1"},
        {"pl_hana", "pl_hana"},
        {"a&score=999999", "a%26score%3D999999"},
        {"O'Brien", "O%27Brien"},
        {"two words", "two+words"},
        {"a+b", "a%2Bb"},
        {"quorvel://x", "quorvel%3A%2F%2Fx"},
        {"はな", "%E3%81%AF%E3%81%AA"},
        {"", ""},
    };
    for (const auto& [value, encoded] : cases) EXPECT_EQ(FormBody::encode(value), encoded) << value;
}

TEST(RequestBodies, FieldsInTheServersOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {RequestBodies::clear("100", 12000), "game_user_id=100&score=12000"},
        {RequestBodies::clear("100", -5), "game_user_id=100&score=-5"},
        {RequestBodies::heart("100", -1, 2, "gameStart"),
         "game_user_id=100&heart_count=-1&fluctuation=2&reason=gameStart"},
        {RequestBodies::login("7", 3, 1200, 5), "game_user_id=7&gem=3&coin=1200&heart=5"},
        {RequestBodies::registration(""), "token=&career=Android"},
        {RequestBodies::gameUserId("42"), "game_user_id=42"},
        {RequestBodies::list("42"), "list=all&game_user_id=42"},
        {RequestBodies::receive("42"), "receive=all&game_user_id=42"},
        {RequestBodies::box("42", {5, 9}, "present"), "game_user_id=42&id[]=5&id[]=9&box=present"},
        {RequestBodies::present("icon", "42", "43", -1),
         "url_parameter=quorvel%3A%2F%2Fx-callback-url%2F1.0%2FacceptTranslation&image_url=icon&"
         "game_user_id=42&"
         "present_game_user_id=43&was_present=0"},
        {RequestBodies::present("icon", "42", "43", 8),
         "url_parameter=quorvel%3A%2F%2Fx-callback-url%2F1.0%2FacceptTranslation&image_url=icon&"
         "game_user_id=42&"
         "present_game_user_id=43&was_present=1&request_id=8"},
        {RequestBodies::presentReturned("icon", "42", "43"),
         "game_user_id=42&present_game_user_id=43&was_present=2&image_url=icon&url_parameter="
         "quorvel%3A%2F%2Fx-"
         "callback-url%2F1.0%2FacceptTranslation"},
        {RequestBodies::request("icon", "42", "43"),
         "url_parameter=quorvel%3A%2F%2Fx-callback-url%2F1.0%2FacceptTranslation&image_url=icon&"
         "game_user_id=42&"
         "request_game_user_id=43"},
        {RequestBodies::invitation("http://h/p?a=1", "icon", "42", "pl_ren"),
         "url_parameter=http%3A%2F%2Fh%2Fp%3Fa%3D1&image_url=icon&game_user_id=42&invitation_parlo_"
         "user_id=pl_ren"},
    };
    for (const auto& [body, expected] : cases) EXPECT_EQ(body, expected);
}

TEST(ReplyNumber, CommasRemovedThenDecimalRead) {
    const std::pair<const char*, int> cases[] = {
        {"1,000", 1000}, {"1,200", 1200}, {"2,000", 2000},    {"500", 500},
        {"-3", -3},      {"+7", 7},       {"12abc", 12},      {"", 0},
        {"abc", 0},      {",,,", 0},      {"99999999999", 0}, {"2,147,483,647", 2147483647},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(readReplyNumber(text), value) << text;
}

TEST(BasicAuthorization, CredentialComesFromConfigurationAsBase64) {
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Encode("f"), "Zg==");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Encode("foo"), "Zm9v");
    AppConfig::instance().parse("basic_user = quorvel_client\nbasic_password = honey-jar-7\n");
    const std::string header = configuredAuthorizationHeader();
    EXPECT_EQ(header, "Authorization: Basic cXVvcnZlbF9jbGllbnQ6aG9uZXktamFyLTc=");
    EXPECT_EQ(header.size() - std::string("Authorization: Basic ").size(), 36u);
    AppConfig::instance().parse("basic_password = another\n");
    EXPECT_NE(configuredAuthorizationHeader(), header);
    AppConfig::instance().parse("basic_password = honey-jar-7\n");
}

}  // namespace
