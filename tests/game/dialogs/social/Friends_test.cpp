// A life point given to a friend, a life point asked of friends, and contacts invited to the
// game, over the demo player's menu against the real stand-in server and "save.db".
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ListView.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameRoutes.h"
#include "game/dialogs/economy/ModalLayer_l00_ExchangeJewelsForLifePoints.h"
#include "game/dialogs/social/ModalLayer_k00_InviteFriends.h"
#include "game/dialogs/social/ModalLayer_l02_RequestLifePoint.h"
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"
#include "game/dialogs/social/SocialFixture.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"

namespace socialtest {
namespace {

// Drives the present, request and invitation dialogs from the demo player's menu and checks each
// outcome in the widgets, the local tables, the server's tables and the stored counts. A test
// signs in with asHana(), prepares local rows, then presses a button in a list row, awaits the
// dialog it opens and answers it. Rows are found by their "UserName" text, and messages come back
// as one string, so an extra or missing message fails the comparison. Where the day matters, the
// clock is moved with atTime() and the list is built again afterwards, because its content depends
// on the moment it was built.
class FriendsTest : public SocialTest {
  protected:
    // Sorted so that comparisons do not depend on the order on screen. The order is by bytes, so
    // expected lists must be written that way: "O'Brien" before the kana, くまきち before すず.
    static std::vector<std::string> names(engine::ui::ListView* list) {
        std::vector<std::string> out;
        for (engine::Node* r : rowsOf(list)) out.push_back(text(r, "UserName"));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Returns the first match, or null when no row has the name; the tests use the null to assert
    // that a friend has left a list.
    static engine::Node* rowNamed(engine::ui::ListView* list, const std::string& name) {
        for (engine::Node* r : rowsOf(list))
            if (text(r, "UserName") == name) return r;
        return nullptr;
    }
    engine::ui::ListView* ranking() { return menu_->getRankingPage()->getListView(); }
    // Whether a friend's ranking row offers the present button.
    bool canPresent(const std::string& name) {
        // A missing row, a row without the button and a hidden button all give false, so a false
        // result alone does not prove that the row is there.
        engine::Node* row = rowNamed(ranking(), name);
        engine::Node* button = row ? engine::findNodeByPath(row, "LifePointsButton") : nullptr;
        return button && button->isVisible();
    }
    // The messenger messages a contact received, "kind|url_parameter|image_url" per line.
    std::string messagesTo(const std::string& parloId) const {
        // Without messages the result is an empty string, which the checks after Cancel compare
        // with. Two messages would give two lines and so fail against a single links() value.
        return server(
            "SELECT kind, url_parameter, image_url FROM parlo_messages WHERE to_user = '" +
            parloId + "' ORDER BY id");
    }
    // Joins the fields in the column order that messagesTo() selects; the two must change
    // together.
    static std::string links(const char* kind, const std::string& url) {
        return std::string(kind) + "|" + url + "|" + iconUrl();
    }
    // The link expected in presents and requests. Invitations carry the configured "share_link"
    // instead.
    static constexpr const char* kGameLink = "quorvel://x-callback-url/1.0/acceptTranslation";
};

// The wait is a calendar day, not 24 hours: a present at 23:59:00 frees the button 61 seconds
// later, at 00:00:01, while one at 00:01 blocks it for the rest of that day.
TEST_F(FriendsTest, PresentButtonComesBackAtTheLocalMidnightAfterThePresent) {
    struct Case {
        const char* name;
        const char* parloId;
        std::int64_t presentedAt;  // 0: never
    };
    asHana();
    // The order matters: expected[i] below belongs to cases[i], so a friend added here needs a
    // flag in the vector of each moment.
    const Case cases[] = {
        {"くまきち", "pl_kuma", todayAt(23, 59, 0, -1)},
        {"すず", "pl_suzu", todayAt(0, 1)},
        {"みつばち", "pl_mitsu", 0},
    };
    // The ranking as the menu last stored it.
    LocalDatabase::replaceRankings({{kMitsu, 8800}, {kKuma, 11300}, {kSuzu, 6400}, {kHana, 0}});
    // The times go straight into the table, so nothing is sent to the server and the ranking shows
    // them once it is rebuilt.
    for (const Case& c : cases)
        localWrite("UPDATE contact_status SET present_datetime = " + std::to_string(c.presentedAt) +
                   " WHERE parlo_user_id = '" + c.parloId + "'");
    // {moment, the friends who can be given a life point then}
    const std::pair<std::int64_t, std::vector<bool>> moments[] = {
        {todayAt(23, 59, 59, -1), {false, false, true}},
        {todayAt(0, 0, 1), {true, false, true}},
        {todayAt(23, 59, 59), {true, false, true}},
        {todayAt(0, 0, 1, 1), {true, true, true}},
    };
    // The first two moments lie before すず's present at 00:01 today, and her button is hidden even
    // then. What counts is that the present falls after the midnight that began the moment's day,
    // not how long ago it was.
    for (const auto& [moment, expected] : moments) {
        SCOPED_TRACE(moment);
        atTime(moment);
        // Has to follow atTime(), so that the buttons are decided for the new moment and not the
        // previous one.
        menu_->getRankingPage()->setListView();
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(canPresent(cases[i].name), expected[i]) << cases[i].name;
    }
}

// Goes through the question twice, first with Cancel and then with OK, so that the sending can be
// put down to the OK button and not to opening the question.
TEST_F(FriendsTest, PresentFromTheRankingIsSentOnceConfirmedAndHidesTheButton) {
    asHana(1000, 50, 5);
    LocalDatabase::replaceRankings({{kMitsu, 8800}, {kHana, 0}});
    menu_->getRankingPage()->setListView();
    // Counted before anything is pressed, so the check after Cancel holds whatever mails from the
    // player the server already has.
    const std::string before = server("SELECT count(*) FROM mails WHERE from_user = 100001");
    // Looks the button up for each press instead of keeping the node, since a rebuilt list may
    // have replaced its rows.
    auto presentButton = [this] {
        return engine::findNodeByPath(rowNamed(ranking(), "みつばち"), "LifePointsButton");
    };
    ASSERT_TRUE(canPresent("みつばち"));

    // Cancel sends nothing and changes nothing.
    press(presentButton());
    auto* question = await<ModalLayer_n00_PresentLifeForFriend>();
    ASSERT_NE(question, nullptr);
    // The same dialog also answers a request from the mailbox, where its mode is RequestAnswer;
    // the mode tells the two uses apart.
    EXPECT_EQ(question->getPresentMode(), ModalLayer_n00_PresentLifeForFriend::OrdinaryPresent);
    EXPECT_EQ(text(question->getModalUI(), "PageContainer/Window/Question1"),
              "みつばちさんに\nライフをプレゼント\nしますか？");
    press(ui(question, "Window/CancelButton"));
    gone<ModalLayer_n00_PresentLifeForFriend>();
    EXPECT_EQ(server("SELECT count(*) FROM mails WHERE from_user = 100001"), before);
    EXPECT_EQ(messagesTo("pl_mitsu"), "");
    EXPECT_EQ(local("SELECT present_datetime FROM contact_status WHERE parlo_user_id = 'pl_mitsu'"),
              "0");
    EXPECT_TRUE(canPresent("みつばち"));

    press(presentButton());
    question = await<ModalLayer_n00_PresentLifeForFriend>();
    ASSERT_NE(question, nullptr);
    press(ui(question, "Window/OKButton"));
    auto* done = await<ModalLayer_n00_2_PresentLifeForFriend>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(text(done->getModalUI(), "PageContainer/Window/Message1"),
              "みつばちさんに\nライフをプレゼント\nしました！");
    // The question must have given way by the time the confirmation is up, not stay beneath it.
    EXPECT_EQ(shown<ModalLayer_n00_PresentLifeForFriend>(), nullptr);
    // The test has not called setListView() since the press, so the dialogs' own flow must have
    // hidden the button.
    EXPECT_FALSE(canPresent("みつばち"));
    const std::string sentAt =
        local("SELECT present_datetime FROM contact_status WHERE parlo_user_id = 'pl_mitsu'");
    // Just a lower bound, as the clock may have moved on from kNow while the dialogs ran.
    EXPECT_GE(std::stoll(sentAt), menutest::kNow);
    // Comparing the whole result also proves that a single mail was sent. The 0 marks an ordinary
    // present; the mailbox tests show 1 for the answer to a request, which carries a request_id,
    // and 2 for a present sent back.
    EXPECT_EQ(server("SELECT was_present, IFNULL(request_id, 'none') FROM mails WHERE "
                     "from_user = 100001 AND to_user = 100002"),
              "0|none");
    EXPECT_EQ(messagesTo("pl_mitsu"), links("present", kGameLink));
    // An ordinary present gives the player nothing.
    EXPECT_EQ(stored(K::LIFE_POINTS), 5);
    // The life report log stays empty because the player's own count did not change.
    EXPECT_EQ(hearts(kHana), "");
    // The rebuilt ranking keeps the button hidden for the rest of the day.
    menu_->getRankingPage()->setListView();
    EXPECT_FALSE(canPresent("みつばち"));
    press(ui(done, "Window/OKButton"));
    gone<ModalLayer_n00_2_PresentLifeForFriend>();
}

// Applies the midnight rule to request_datetime, with one friend asked before midnight, one
// exactly at it and one after it.
TEST_F(FriendsTest, RequestListHoldsPlayingFriendsNotAskedSinceMidnight) {
    asHana();
    localWrite("UPDATE contact_status SET request_datetime = " +
               std::to_string(todayAt(23, 59, 0, -1)) + " WHERE parlo_user_id = 'pl_kuma'");
    // The boundary case: a request at exactly 00:00 belongs to the new day, so すず is still missing
    // at 00:00:01 and returns the day after.
    localWrite("UPDATE contact_status SET request_datetime = " + std::to_string(todayAt(0, 0)) +
               " WHERE parlo_user_id = 'pl_suzu'");
    localWrite("UPDATE contact_status SET request_datetime = " + std::to_string(todayAt(0, 1)) +
               " WHERE parlo_user_id = 'pl_mitsu'");
    // {moment, who can be asked then}
    const std::pair<std::int64_t, std::vector<std::string>> moments[] = {
        // Yesterday evening kuma had just been asked (the others not until today).
        {todayAt(23, 59, 30, -1), {"O'Brien", "そら", "はち"}},
        // From midnight the request of 23:59 counts as yesterday's; those of today do not.
        {todayAt(0, 0, 1), {"O'Brien", "くまきち", "そら", "はち"}},
        {todayAt(0, 0, 1, 1), {"O'Brien", "くまきち", "すず", "そら", "はち", "みつばち"}},
    };
    // The dialog is a single instance, so this pointer serves for all the openings below; await()
    // is there to prove that it is shown.
    auto* list = ModalLayer_l02_RequestLifePoint::getInstance();
    for (const auto& [moment, expected] : moments) {
        SCOPED_TRACE(moment);
        atTime(moment);
        SocialDialogs::openRequestLifePoint(menu_->getUI(), ModalLayer_Base::zOrderCounts());
        ASSERT_NE(await<ModalLayer_l02_RequestLifePoint>(), nullptr);
        // The player herself and the contacts without the game (れん, あおい) never.
        EXPECT_EQ(names(list->getListView()), expected);
        press(ui(list, "BottomButtonSet/CloseButton"));
        // Waits for the dialog to be gone, so that the next opening starts from a closed list and
        // fills it for the next moment.
        gone<ModalLayer_l02_RequestLifePoint>();
    }
}

TEST_F(FriendsTest, TheLifeOfferOfTheGamesRoutesAsksFriendsThroughTheRequestList) {
    asHana();
    // The routes the application gives its menus, not the fixture's own.
    AppRoutes app;
    const GameMenuSceneRoutes routes = GameRoutes::menuRoutes(app);
    // An unset route must stop the test here, before the next line calls it.
    ASSERT_TRUE(routes.exchangeJewelsForLifePoints);
    routes.exchangeJewelsForLifePoints(menu_->getUI(), ModalLayer_Base::zOrderCounts());
    auto* offer = await<ModalLayer_l00_ExchangeJewelsForLifePoints>();
    ASSERT_NE(offer, nullptr);
    press(ui(offer, "Window/RequestButton"));
    auto* list = await<ModalLayer_l02_RequestLifePoint>();
    ASSERT_NE(list, nullptr);
    // くまきち has no request today in the demo data, so this row proves that the list was filled and
    // not merely opened.
    EXPECT_NE(rowNamed(list->getListView(), "くまきち"), nullptr);
    // The request list opens above the offer, which stays beneath it.
    EXPECT_GT(list->getLocalZOrder(), offer->getLocalZOrder());
    EXPECT_NE(shown<ModalLayer_l00_ExchangeJewelsForLifePoints>(), nullptr);
}

TEST_F(FriendsTest, RequestIsSentOnlyWhenConfirmedAndTheFriendLeavesTheList) {
    asHana();
    SocialDialogs::openRequestLifePoint(menu_->getUI(), ModalLayer_Base::zOrderCounts());
    auto* list = await<ModalLayer_l02_RequestLifePoint>();
    ASSERT_NE(list, nullptr);
    // Kept as one query so that the counts before and after the confirmation, 0 and 1, are about
    // the same mails.
    const std::string requests =
        "SELECT count(*) FROM mails WHERE kind = 'request' AND "
        "from_user = 100001 AND to_user = 100003";
    // Uses EXPECT_NE because ASSERT_NE returns without a value and cannot be used in a lambda that
    // returns one. On failure it hands back null, and the callers stop there.
    auto ask = [&] {
        press(engine::findNodeByPath(rowNamed(list->getListView(), "くまきち"), "RequestButton"));
        auto* question = await<ModalLayer_l02_2_RequestLifePoint>();
        EXPECT_NE(question, nullptr);
        if (question) {
            EXPECT_EQ(text(question->getModalUI(), "PageContainer/Window/UserName"),
                      "くまきちさんに");
        }
        return question;
    };

    auto* question = ask();
    ASSERT_NE(question, nullptr);
    press(ui(question, "Window/CancelButton"));
    gone<ModalLayer_l02_2_RequestLifePoint>();
    EXPECT_EQ(server(requests), "0");
    EXPECT_EQ(messagesTo("pl_kuma"), "");
    EXPECT_EQ(local("SELECT request_datetime FROM contact_status WHERE parlo_user_id = 'pl_kuma'"),
              "0");
    // The row has to survive the Cancel, since the second ask() presses the button in it.
    EXPECT_NE(rowNamed(list->getListView(), "くまきち"), nullptr);

    question = ask();
    ASSERT_NE(question, nullptr);
    press(ui(question, "Window/OKButton"));
    auto* done = await<ModalLayer_l02_3_RequestLifePoint>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(text(done->getModalUI(), "PageContainer/Window/UserName"), "くまきちさんに");
    EXPECT_EQ(server(requests), "1");
    EXPECT_EQ(messagesTo("pl_kuma"), links("request", kGameLink));
    EXPECT_GE(std::stoll(local(
                  "SELECT request_datetime FROM contact_status WHERE parlo_user_id = 'pl_kuma'")),
              menutest::kNow);
    // The list was not closed in between, so the row must have been taken out of the open list.
    EXPECT_EQ(rowNamed(list->getListView(), "くまきち"), nullptr);
    // Six friends can be asked when none has been asked that day, as the last moment of the
    // midnight test shows; without くまきち five are left.
    EXPECT_EQ(rowsOf(list->getListView()).size(), 5u);
    press(ui(done, "Window/OKButton"));
    gone<ModalLayer_l02_3_RequestLifePoint>();
    // The request list stays open under the confirmation.
    EXPECT_NE(shown<ModalLayer_l02_RequestLifePoint>(), nullptr);
}

// Starts at 985 jewels so that the first invitation is credited in full and the second one meets
// the cap.
TEST_F(FriendsTest, InvitationsEarnTenJewelsEachUpTo999) {
    asHana(1000, 985, 5);
    // An old account of the player's own that never installed the game is no one to invite.
    localWrite("INSERT INTO contacts VALUES ('pl_hana_old', '100001', 'はな', '')");
    // The contact gets a status row like the others, so that its absence from the list is about
    // the player's own user id 100001 and not about a missing status.
    localWrite("INSERT INTO contact_status (parlo_user_id) VALUES ('pl_hana_old')");
    SocialDialogs::openInviteFriends(menu_->getUI(), ModalLayer_Base::zOrderCounts());
    auto* list = await<ModalLayer_k00_InviteFriends>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(names(list->getListView()), (std::vector<std::string>{"あおい", "れん"}));
    for (engine::Node* r : rowsOf(list->getListView()))
        EXPECT_EQ(text(r, "AmountOfPresent"), "+10");
    // With an empty share_link the comparisons at the end would pass on messages that carry no
    // link, so the test stops here instead.
    const std::string landing = AppConfig::instance().get("share_link");
    ASSERT_FALSE(landing.empty());

    auto invite = [&](const char* name) {
        press(engine::findNodeByPath(rowNamed(list->getListView(), name), "InviteButton"));
        return await<ModalLayer_k00_2_InviteFriends>();
    };
    // Cancel sends nothing, credits nothing and leaves the row.
    auto* question = invite("れん");
    ASSERT_NE(question, nullptr);
    press(ui(question, "Window/CancelButton"));
    gone<ModalLayer_k00_2_InviteFriends>();
    EXPECT_EQ(messagesTo("pl_ren"), "");
    EXPECT_EQ(stored(K::JEWELS), 985);
    EXPECT_EQ(rowsOf(list->getListView()).size(), 2u);

    // {contact, jewels afterwards}
    const std::pair<const char*, int> invitations[] = {{"れん", 995}, {"あおい", 999}};
    // The order decides the numbers: 985 + 10 gives 995, then 995 + 10 would be 1005 and is stored
    // as 999.
    for (const auto& [name, jewels] : invitations) {
        SCOPED_TRACE(name);
        question = invite(name);
        ASSERT_NE(question, nullptr);
        press(ui(question, "Window/OKButton"));
        auto* done = await<ModalLayer_k00_3_InviteFriends>();
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(stored(K::JEWELS), jewels);
        // Checked while the confirmation is still open, so the row is gone before the player
        // dismisses it.
        EXPECT_EQ(rowNamed(list->getListView(), name), nullptr);
        press(ui(done, "Window/OKButton"));
        gone<ModalLayer_k00_3_InviteFriends>();
    }
    // Exactly one line, although れん was asked about twice: the cancelled question left no message.
    EXPECT_EQ(messagesTo("pl_ren"), links("invitation", landing));
    EXPECT_EQ(messagesTo("pl_aoi"), links("invitation", landing));
    // The flag lives in the local table and so outlasts the dialog; the reopened list below is
    // empty although both contacts are still without the game.
    EXPECT_EQ(local("SELECT parlo_user_id FROM contact_status WHERE invitation_flg = 1 ORDER BY 1"),
              "pl_aoi\npl_ren");
    EXPECT_EQ(stored(K::COINS), 1000);
    // Invited contacts never come back.
    press(ui(list, "BottomButtonSet/CloseButton"));
    gone<ModalLayer_k00_InviteFriends>();
    SocialDialogs::openInviteFriends(menu_->getUI(), ModalLayer_Base::zOrderCounts());
    ASSERT_NE(await<ModalLayer_k00_InviteFriends>(), nullptr);
    EXPECT_TRUE(rowsOf(list->getListView()).empty());
}

}  // namespace
}  // namespace socialtest
