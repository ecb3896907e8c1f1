// Last week's result: the list in order of score with crowns and prizes, the rank told only up
// to place 31 for the player's own row, one claim per showing, and the amount the server
// confirms credited once.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/LoopbackHttpServer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextBMFont.h"
#include "game/dialogs/announce/ModalLayer_f00_ResultOfLastWeeklyRanking.h"
#include "game/menu/MenuFixture.h"
#include "game/play/PlayText.h"

namespace {

using Result = ModalLayer_f00_ResultOfLastWeeklyRanking;
namespace K = UserDataKeys;

// What the prize animation route was asked to show. The parent and the z-order are checked inside
// the route itself, so they are not kept.
struct PrizeCall {
    int index;
    int amount;
};

class WeeklyResultTest : public menutest::MenuTest {
  protected:
    // Resetting the z-order count lets the dialog start from the base, so that its animation is
    // expected at 101. The profile's 100 coins are the base of the later sums: 100 when nothing is
    // credited, 600 after a prize of 500 and 1100 after one of 1,000.
    void SetUp() override {
        MenuTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GameMenuScene.plist");
        ui_ = engine::Node::create();
        ui_->setContentSize({640, 960});
        scene_->addChild(ui_, 0, "UI");
        ModalLayer_Base::resetZOrderCounts();
        profile(100, 0);
    }

    // The rows as the menu hands them over: the numbered entries, then the player's own.
    static std::vector<Replies::RankingRow> rowsOf(const std::string& json) {
        // The player's own row is appended last whatever its score, so the rows arrive unsorted
        // and the dialog has to put them in order. A reply without an own row yields the entries
        // alone.
        rapidjson::Document d;
        d.Parse(json.c_str());
        Replies::RankingReply parsed = Replies::ranking(d);
        std::vector<Replies::RankingRow> rows = parsed.entries;
        if (parsed.mine) rows.push_back(*parsed.mine);
        return rows;
    }
    // The route is set before opening and replaces the one of an earlier showing, since the dialog
    // is a shared instance. An empty route leaves the crediting to the dialog. Frames then run
    // until it is enabled, 120 at most, because the buttons are tapped right afterwards.
    Result* show(const std::vector<Replies::RankingRow>& rows, Result::PrizeAnimationRoute route) {
        Result* dialog = Result::getInstance();
        dialog->setPrizeAnimationRoute(std::move(route));
        dialog->open(ui_, ModalLayer_Base::zOrderCounts(), rows);
        frameUntil([dialog] { return dialog->isEnabled(); }, 120);
        return dialog;
    }
    // A test that shows the shared dialog again must wait until it is hidden, or the next opening
    // would meet one that is still closing.
    void closeAndWait(Result* dialog) {
        dialog->close();
        frameUntil([dialog] { return !dialog->isVisible(); }, 120);
    }
    // Returns the row's content, which is the first child of the list item, with i counted from
    // zero. A missing list, item or child gives nullptr, which is how the end of the list is
    // checked.
    static engine::Node* row(Result* dialog, int i) {
        auto* list =
            dynamic_cast<engine::ui::ListView*>(dialog->findUI("PageContainer/Window/ListView"));
        engine::ui::Widget* item = list ? list->getItem(i) : nullptr;
        return item && !item->getChildren().empty() ? item->getChildren().front() : nullptr;
    }
    static std::string text(engine::Node* rowNode, const char* path) {
        return PlayText::get(engine::findNodeByPath(rowNode, path));
    }
    // A missing node counts as not shown. Only the node's own flag is read, so a hidden parent
    // would go unnoticed.
    static bool shown(engine::Node* rowNode, const char* path) {
        engine::Node* n = engine::findNodeByPath(rowNode, path);
        return n && n->isVisible();
    }
    static engine::ui::Widget* bonusButton(Result* dialog) {
        return dynamic_cast<engine::ui::Widget*>(
            dialog->findUI("PageContainer/BottomButtonSet/GetBonusButton"));
    }
    // Read from the store, so the checks concern what was credited and not what a label displays.
    int coins() { return store().getIntegerForKey(K::COINS); }

    engine::Node* ui_ = nullptr;
};

TEST_F(WeeklyResultTest, FourFriendsInOrderOfScoreWithCrownsPrizesAndFonts) {
    // The id must be stored before the dialog opens, as it tells which row is the player's and so
    // whether a claim is offered.
    store().setStringForKey(K::USER_ID, "12");
    Result* dialog = show(rowsOf(R"({"my_ranking_score":{"game_user_id":"12","score":"900",
        "parlo_display_name":"はな","parlo_image_url":""},
        "0":{"game_user_id":"11","score":"1,200","parlo_display_name":"みつ","parlo_image_url":""},
        "1":{"game_user_id":"13","score":"15,000","parlo_display_name":null,"parlo_image_url":""},
        "2":{"game_user_id":"14","score":"300","parlo_display_name":"くま","parlo_image_url":""}})"),
                          {});
    ASSERT_TRUE(dialog->isVisible());
    struct Want {
        const char* score;
        const char* name;
        const char* prize;  // nullptr: no prize
        const char* font;
        const char* icon;
    };
    // The rows arrive as 1,200, 15,000, 300 and then the player's 900, so neither the reply's
    // order nor the appended own row matches the expected places. Sorting scores as text would
    // fail too, putting "900" first.
    const Want want[] = {
        {"15,000", "", "2,000", "lightYellow_brown.fnt",
         "GameMenuScene_coinsIcon1stForLastWeeklyRanking.png"},
        {"1,200", "みつ", "1,000", "lightGray_gray.fnt",
         "GameMenuScene_coinsIcon2ndForLastWeeklyRanking.png"},
        {"900", "はな", "500", "lightBrown_brown.fnt",
         "GameMenuScene_coinsIcon3rdForLastWeeklyRanking.png"},
        {"300", "くま", nullptr, nullptr, nullptr},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Node* r = row(dialog, i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(text(r, "UserRank"), std::to_string(i + 1));
        EXPECT_EQ(text(r, "UserScore"), want[i].score);
        EXPECT_EQ(text(r, "UserName"), want[i].name) << "a null name shows empty";
        EXPECT_EQ(shown(r, "RankIcon"), i < 3) << "crowns on the first three";
        EXPECT_EQ(shown(r, "PrizeContainer"), want[i].prize != nullptr);
        // The fourth row has no prize, so its font and icon are not looked at.
        if (!want[i].prize) continue;
        EXPECT_EQ(text(r, "PrizeContainer/PrizeAmounts"), want[i].prize);
        auto* amounts =
            engine::findNodeByPath<engine::ui::TextBMFont>(r, "PrizeContainer/PrizeAmounts");
        ASSERT_NE(amounts, nullptr);
        EXPECT_EQ(amounts->getRenderer()->getFntFile(), want[i].font);
        auto* icon = engine::findNodeByPath<engine::Sprite>(r, "PrizeContainer/PrizeIcon");
        ASSERT_NE(icon, nullptr);
        // Compares frame objects from the shared cache, which holds the menu's sheet since SetUp.
        EXPECT_EQ(icon->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(want[i].icon));
    }
    EXPECT_EQ(row(dialog, 4), nullptr);
    EXPECT_TRUE(bonusButton(dialog)->isVisible()) << "the player's row (third) has a prize";

    // A later showing where the player is fourth offers no claim.
    closeAndWait(dialog);
    // The same scores, but now the player is the one with 300 and so in fourth place. The button
    // shown a moment ago must be hidden again, which checks that the earlier showing leaves
    // nothing behind.
    store().setStringForKey(K::USER_ID, "14");
    dialog = show(rowsOf(R"({"my_ranking_score":{"game_user_id":"14","score":"300"},
        "0":{"game_user_id":"11","score":"1,200"},"1":{"game_user_id":"12","score":"900"},
        "2":{"game_user_id":"13","score":"15,000"}})"),
                  {});
    EXPECT_EQ(text(row(dialog, 3), "UserRank"), "4");
    EXPECT_FALSE(shown(row(dialog, 3), "PrizeContainer"));
    EXPECT_FALSE(bonusButton(dialog)->isVisible());
}

TEST_F(WeeklyResultTest, ThePlayersOwnRankIsToldUpToPlace31AndDashedBelow) {
    store().setStringForKey(K::USER_ID, "self");
    // The two sides of the limit: at 31 the player still sees the number, at 32 a dash.
    for (int self : {31, 32}) {
        SCOPED_TRACE(self);
        std::vector<Replies::RankingRow> rows;
        // Scores fall by one from place to place (9999, 9998 and so on), so there are no ties and
        // the row at index i is place i + 1. With 33 rows, a friend follows the player in both
        // runs.
        for (int place = 1; place <= 33; ++place) {
            const bool mine = place == self;
            rows.push_back({mine ? "self" : "f" + std::to_string(place), 10000 - place, "", ""});
        }
        Result* dialog = show(rows, {});
        EXPECT_EQ(text(row(dialog, self - 1), "UserRank"), self == 31 ? "31" : "-");
        // Index 31 is place 32. It belongs to a friend in the first run and shows "32"; in the
        // second it is the player's own and shows the dash.
        EXPECT_EQ(text(row(dialog, 31), "UserRank"), self == 32 ? "-" : "32")
            << "a friend's rank is always told";
        EXPECT_EQ(text(row(dialog, 32), "UserRank"), "33");
        closeAndWait(dialog);
    }
}

TEST_F(WeeklyResultTest, ClaimPressedTwiceSendsOnePrizeAndOnlyANumberReplyCredits) {
    std::vector<std::string> replies = {R"([{"number":"1,000"}])", R"({"error":"no_prize"})",
                                        R"([{}])"};
    std::size_t served = 0;
    quorvel_test::LoopbackHttpServer server([&](const quorvel_test::LoopbackHttpServer::Request&) {
        // Replies are handed out in order, one per request, and the last one repeats, so a surplus
        // request would not read past the end. The request counts below are what would reveal it.
        const std::string body = replies[std::min(served++, replies.size() - 1)];
        return quorvel_test::LoopbackHttpServer::reply(200, body);
    });
    // The root has to point at the loopback server before the first tap, because the claim is sent
    // from there.
    Urls::setApiRoot(server.url("/common/api/"));
    store().setStringForKey(K::USER_ID, "12");
    // The player's 1,200 lies behind the friend's 15,000, which makes second place and a prize of
    // 1,000.
    const auto rows = rowsOf(R"({"my_ranking_score":{"game_user_id":"12","score":"1,200"},
        "0":{"game_user_id":"11","score":"15,000"}})");
    std::vector<PrizeCall> calls;
    // This route only records the call and adds no coins. The balance therefore stays at 100 to
    // the end, even after the paid claim: with a route set and the dialog on its scene, the dialog
    // leaves the crediting to the route.
    auto route = [&](engine::Node* parent, int zOrder, int index, int amount) {
        EXPECT_EQ(parent, ui_);
        EXPECT_EQ(zOrder, 101) << "above the result dialog";
        calls.push_back({index, amount});
    };

    Result* dialog = show(rows, route);
    engine::ui::Widget* claim = bonusButton(dialog);
    ASSERT_TRUE(claim->isVisible());
    tapNode(claim);
    // The second tap must neither send another request nor start another animation; both counts
    // are checked once the reply has been handled.
    tapNode(claim);
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].target.find("prize"), std::string::npos);
    EXPECT_EQ(server.requests()[0].body, "game_user_id=12");
    ASSERT_EQ(calls.size(), 1u);
    // The index counts from zero, so second place is 1.
    EXPECT_EQ(calls[0].index, 1);
    EXPECT_EQ(calls[0].amount, 1000) << "the server's amount";
    EXPECT_FALSE(claim->isVisible());

    // Replies without "number" open nothing and credit nothing; the button stays hidden.
    for (int showing = 0; showing < 2; ++showing) {
        closeAndWait(dialog);
        dialog = show(rows, route);
        // The pointer from the first showing is still good, since the dialog keeps its button
        // between showings.
        ASSERT_TRUE(claim->isVisible()) << "each showing offers its own claim";
        tapNode(claim);
        ASSERT_TRUE(settleMenu());
        EXPECT_FALSE(claim->isVisible());
    }
    // One request for the double tap and one for each later showing, with the animation count
    // still at one.
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(coins(), 100);
}

// The paid prize survives the dialog: taken off its scene before the reply, it still credits.
TEST_F(WeeklyResultTest, APrizeConfirmedAfterTheDialogHasGoneIsStillCredited) {
    // Set by the test and read in the server's handler on another thread, hence atomic.
    std::atomic<bool> detached{false};
    // The handler holds its reply back until the dialog is off the scene. Without that the reply
    // could come first and the test would pass through the ordinary path.
    quorvel_test::LoopbackHttpServer server([&](const quorvel_test::LoopbackHttpServer::Request&) {
        while (!detached) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return quorvel_test::LoopbackHttpServer::reply(200, R"([{"number":"500"}])");
    });
    Urls::setApiRoot(server.url("/common/api/"));
    store().setStringForKey(K::USER_ID, "12");
    int animations = 0;
    // A score of 10 behind 30 and 20 makes the player third, whose prize of 500 is also the amount
    // in the reply. The route is set here, so a count of zero shows that it was passed over and
    // not that it was absent.
    Result* dialog = show(rowsOf(R"({"my_ranking_score":{"game_user_id":"12","score":"10"},
        "0":{"game_user_id":"11","score":"30"},"1":{"game_user_id":"13","score":"20"}})"),
                          [&](engine::Node*, int, int, int) { ++animations; });
    tapNode(bonusButton(dialog));
    dialog->removeFromParent();
    // Releases the reply. It has to come after the removal and before settleMenu(), which waits
    // for the exchange to finish.
    detached = true;
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(animations, 0) << "no animation off the scene";
    // The 100 coins of the profile plus the confirmed 500, credited without the route.
    EXPECT_EQ(coins(), 600);
}

// The stand-in server's demo world: hana was second last week. Her claim is paid once; without
// an animation route the result dialog credits the paid coins itself.
TEST_F(WeeklyResultTest, TheStandInServerPaysHanasPrizeOnceAndTheCoinsAreCreditedOnce) {
    startServer(true);
    // Her id is looked up in the server's database, so the test does not depend on the number she
    // was given there.
    const std::string hana =
        nettest::query(serverDb(), "SELECT id FROM users WHERE parlo_user_id = 'pl_hana'");
    ASSERT_FALSE(hana.empty());
    store().setStringForKey(K::USER_ID, hana);
    Exchange old = exchange(Urls::OLD_RANKING, RequestBodies::gameUserId(hana));
    const Replies::RankingReply parsed = Replies::ranking(old.first);
    // The own row is optional in the reply, so its presence is asserted before it is dereferenced
    // below.
    ASSERT_TRUE(parsed.mine);
    std::vector<Replies::RankingRow> rows = parsed.entries;
    rows.push_back(*parsed.mine);

    Result* dialog = show(rows, {});
    EXPECT_EQ(text(row(dialog, 1), "UserName"), "はな");
    EXPECT_EQ(text(row(dialog, 1), "PrizeContainer/PrizeAmounts"), "1,000");
    tapNode(bonusButton(dialog));
    ASSERT_TRUE(settleMenu());
    // 100 coins from the profile plus the 1,000 for second place.
    EXPECT_EQ(coins(), 1100);

    closeAndWait(dialog);
    dialog = show(rows, {});
    // The dialog offers the claim again although it has been paid. It is the server that grants a
    // prize once, so the second request goes out and must leave the balance at 1100 without
    // raising an error dialog.
    ASSERT_TRUE(bonusButton(dialog)->isVisible());
    tapNode(bonusButton(dialog));
    ASSERT_TRUE(settleMenu());
    EXPECT_EQ(coins(), 1100) << "a second claim gets nothing";
    EXPECT_EQ(errorDialog(), nullptr);
    // Joins both columns into one string for a single comparison. The place is stored counting
    // from one, so second is 2 here, unlike the index given to the animation route.
    EXPECT_EQ(
        nettest::query(serverDb(),
                       "SELECT place || '|' || amount FROM prize_claims WHERE user_id = " + hana),
        "2|1000");
}

}  // namespace
