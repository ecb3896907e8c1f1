// The mailbox and its receipt over the menu, against the real stand-in server and "save.db".
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "game/dialogs/ModalLayer_i02_ConfirmContinue.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/dialogs/social/ModalLayer_m00_2_MailBox.h"
#include "game/dialogs/social/ModalLayer_m00_MailBox.h"
#include "game/dialogs/social/ModalLayer_n00_PresentLifeForFriend.h"
#include "game/dialogs/social/SocialFixture.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlayRoutes.h"

namespace socialtest {
namespace {

// Checks how mails travel from the server to the player's counts. Opening the mailbox fetches the
// undelivered mails, stores them in the local "mails" table, confirms them to the server and lists
// what the table holds. Receiving marks them locally and on the server, and the receipt then
// credits coins, jewels and life points up to their caps and reports a changed life count. The
// helpers read the mailbox and receipt through their single instances, so most of them also work
// over the play scene, where menu_ is null. Tests that loop over cases call TearDown() and SetUp()
// themselves when a case needs a fresh player, and must then fetch their pointers again.
class MailBoxTest : public SocialTest {
  protected:
    // Needs menu_, so the test over the play scene opens the mailbox through its button instead.
    // The result comes from await(), so a caller that uses it relies on the dialog having
    // appeared.
    ModalLayer_m00_MailBox* openMailBox() {
        auto* box = ModalLayer_m00_MailBox::getInstance();
        box->open(menu_->getUI(), ModalLayer_Base::zOrderCounts());
        return await<ModalLayer_m00_MailBox>();
    }
    std::vector<engine::Node*> mailRows() {
        return rowsOf(ModalLayer_m00_MailBox::getInstance()->getListView());
    }
    // Message1 is the sender's name with さん, or 運営から for a notice. Several notices share that
    // text, and the first from the top is returned.
    engine::Node* rowOf(const std::string& message1) {
        for (engine::Node* r : mailRows())
            if (text(r, "Message1") == message1) return r;
        return nullptr;
    }
    using Receipt = ModalLayer_m00_2_MailBox;
    // Waits for the receipt to appear, unlike receiptRows(), which reads what is on screen at the
    // moment of the call.
    Receipt* receipt() { return await<Receipt>(); }
    void receiveAll() { press(ui(ModalLayer_m00_MailBox::getInstance(), "Window/AllOpenButton")); }
    // The receipt's rows as "message amount" lines.
    std::vector<std::string> receiptRows() {
        std::vector<std::string> out;
        Receipt* shownReceipt = Receipt::getInstance();
        // A hidden receipt and an open one without rows both give an empty list, so tests assert
        // receipt() first.
        if (!shownReceipt->isVisible()) return out;
        for (engine::Node* r : rowsOf(shownReceipt->getListView()))
            out.push_back(text(r, "Message") + " " + text(r, "AmountOfPresent"));
        return out;
    }
    // Mails stored locally for a player without any on the server, as if listed earlier.
    void storeMails(const std::vector<LocalDatabase::NewMail>& mails) {
        LocalDatabase::insertMails(mails);
    }
};

// Eleven mails are stored and ten are shown: four notices, five presents and one request, with the
// stranger's present kept in the table but out of the list.
TEST_F(MailBoxTest, DemoMailboxIsStoredAndListedNewestFirstByKind) {
    asHana();
    ModalLayer_m00_MailBox* box = openMailBox();
    // The first dialog over the menu sits at 100; the receipt opened from it gets 101.
    EXPECT_EQ(box->getLocalZOrder(), 100);
    // Everything the server listed is stored, the stranger's present too, and confirmed.
    EXPECT_EQ(local("SELECT count(*) FROM mails"), "11");
    // delivered_at is the server's mark that the client confirmed a mail, so no mail without it
    // means that all eleven were confirmed.
    EXPECT_EQ(server("SELECT count(*) FROM mails WHERE to_user = 100001 AND delivered_at IS NULL"),
              "0");
    // The notice the server numbers 3 (life points) with 5 of them.
    EXPECT_EQ(local("SELECT item_id FROM mails WHERE type = 2 AND number = 5 ORDER BY item_id"),
              "1\n2");

    std::vector<engine::Node*> rows = mailRows();
    ASSERT_EQ(rows.size(), 10u) << "the stranger's present stays unshown";
    EXPECT_EQ(text(rows[0], "Message1"), "すずさん");
    EXPECT_EQ(text(rows[0], "Message2"), "ライフをリクエスト");
    // The kind of mail decides the button: a request is answered with SendLifePointButton, while
    // presents and notices have OpenButton.
    EXPECT_NE(engine::findNodeByPath(rows[0], "SendLifePointButton"), nullptr);
    EXPECT_EQ(text(rows[1], "Message1"), "くまきちさん");
    EXPECT_EQ(text(rows[1], "Message2"), "ライフを1個プレゼント");
    EXPECT_NE(engine::findNodeByPath(rows[1], "OpenButton"), nullptr);
    EXPECT_EQ(text(rows.back(), "Message1"), "O'Brienさん");
    EXPECT_EQ(text(rows.back(), "Date"), "2015/3/8") << "23:30 on the 7th, an hour later";
    EXPECT_EQ(rowOf("とびさん"), nullptr);

    std::vector<std::string> notices;
    for (engine::Node* r : rows) {
        if (text(r, "Message1") != "運営から") continue;
        notices.push_back(text(r, "Message2"));
        auto* icon = dynamic_cast<engine::ui::ImageView*>(engine::findNodeByPath(r, "PresentIcon"));
        ASSERT_NE(icon, nullptr);
        // rfind() with position 0 matches at the start alone, so this asks whether the text begins
        // with ライフ. Life point icons are drawn at a smaller scale than coins and jewels.
        const bool life = text(r, "Message2").rfind("ライフ", 0) == 0;
        EXPECT_FLOAT_EQ(icon->getScale(), life ? 0.65f : 0.87f);
    }
    // Sorted because this check is about which notices are listed, not where they stand.
    std::sort(notices.begin(), notices.end());
    EXPECT_EQ(notices,
              (std::vector<std::string>{"コインを500個プレゼント", "ライフを3個プレゼント",
                                        "ライフを5個プレゼント", "ロイヤルを5個プレゼント"}));
    // Was the present an ordinary one: only those are sent back on receipt.
    std::vector<std::string> returnable;
    // The three names collected here are the senders who get a present back when everything is
    // received, users 100002, 100003 and 100005.
    for (const MailParams& p : box->getMailParamsList())
        if (p.canReturnPresent) returnable.push_back(p.displayName);
    std::sort(returnable.begin(), returnable.end());
    EXPECT_EQ(returnable, (std::vector<std::string>{"O'Brien", "くまきち", "みつばち"}));

    // The close button empties the list; the next opening lists the table again.
    press(ui(box, "BottomButtonSet/CloseButton"));
    EXPECT_TRUE(box->getMailParamsList().empty());
}

// A lost confirmation makes the server list a mail again. The table accepts the second copy, and
// it is the list that has to show the pair as one row.
TEST_F(MailBoxTest, AMailListedTwiceIsStoredTwiceAndShownOnce) {
    asHana();
    ModalLayer_m00_MailBox* box = openMailBox();
    press(ui(box, "BottomButtonSet/CloseButton"));
    gone<ModalLayer_m00_MailBox>();
    // The confirmation of kuma's present never reached the server: it lists it again.
    serverWrite(
        "UPDATE mails SET listed_at = NULL, delivered_at = NULL WHERE to_user = 100001 AND "
        "from_user = 100003");
    openMailBox();
    EXPECT_EQ(local("SELECT count(*) FROM mails WHERE from_user_id = '100003'"), "2");
    EXPECT_EQ(mailRows().size(), 10u);
    int kuma = 0;
    // The comparison binds tighter than +=, so each matching row adds 1.
    for (engine::Node* r : mailRows()) kuma += text(r, "Message1") == "くまきちさん";
    EXPECT_EQ(kuma, 1);
}

// The doubled present is received by itself in one pass and with everything else in the other.
// Either way both stored copies must be marked, or the second would turn up as a new mail at the
// next opening.
TEST_F(MailBoxTest, AMailListedTwiceAndReceivedOnceIsNeitherShownNorCreditedAgain) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "received with the others" : "received alone");
        asHana(1000, 50, 5);
        ModalLayer_m00_MailBox* box = openMailBox();
        press(ui(box, "BottomButtonSet/CloseButton"));
        gone<ModalLayer_m00_MailBox>();
        serverWrite(
            "UPDATE mails SET listed_at = NULL, delivered_at = NULL WHERE to_user = 100001 AND "
            "from_user = 100003");
        openMailBox();
        // Proves that two copies really are in the table; without them the rest of the pass would
        // show nothing about doubles.
        ASSERT_EQ(local("SELECT count(*) FROM mails WHERE from_user_id = '100003'"), "2");
        if (all)
            receiveAll();
        else
            press(engine::findNodeByPath(rowOf("くまきちさん"), "OpenButton"));
        ASSERT_NE(receipt(), nullptr);
        press(ui(receipt(), "Window/OKButton"));
        gone<Receipt>();
        press(ui(box, "BottomButtonSet/CloseButton"));
        gone<ModalLayer_m00_MailBox>();

        // A later opening: both copies are received, and receiving what is left brings the
        // other mails only.
        openMailBox();
        EXPECT_EQ(rowOf("くまきちさん"), nullptr);
        EXPECT_EQ(local("SELECT receive_flg FROM mails WHERE from_user_id = '100003'"), "1\n1");
        receiveAll();
        // The receipt appears in one pass only: after the single present the other mails are still
        // waiting, while after receiving all there is nothing left to credit.
        if (shown<Receipt>()) press(ui(receipt(), "Window/OKButton"));
        // The 13 are 3 + 5 from the notices and 1 from each of the five presents. Crediting the
        // second copy of くまきち's present would give 19.
        EXPECT_EQ(stored(K::LIFE_POINTS), 18) << "5 and the 13 of the demo mailbox";
        // The framework runs SetUp() before the test and TearDown() after it, so calling them in
        // this order leaves each pass with its own fresh fixture and the calls in balance.
        TearDown();
        SetUp();
    }
}

// Confirming a mail that was not stored would lose it, since the server lists a confirmed mail no
// more. The failure is forced with a trigger that aborts each insert into the local table.
TEST_F(MailBoxTest, MailsThatCannotBeStoredAreNotConfirmedAndComeAgain) {
    asHana();
    // The local table refuses every row, as a full disk would.
    localWrite(
        "CREATE TRIGGER refuse BEFORE INSERT ON mails BEGIN SELECT RAISE(ABORT, 'full'); END;");
    ModalLayer_m00_MailBox* box = openMailBox();
    EXPECT_TRUE(mailRows().empty());
    const std::string pending =
        "SELECT count(*) FROM mails WHERE to_user = 100001 AND delivered_at IS NULL";
    // All eleven are still waiting on the server, so the failed inserts were not confirmed.
    EXPECT_EQ(server(pending), "11");
    press(ui(box, "BottomButtonSet/CloseButton"));
    gone<ModalLayer_m00_MailBox>();

    localWrite("DROP TRIGGER refuse;");
    openMailBox();
    EXPECT_EQ(mailRows().size(), 10u);
    // Exactly eleven rows: the failed attempt left no partial rows behind that would now be
    // doubled.
    EXPECT_EQ(local("SELECT count(*) FROM mails"), "11");
    EXPECT_EQ(server(pending), "0");
}

// Covers the whole effect of the button in one pass: the receipt, the stored counts, the life
// report, the server's opened marks and the presents sent back.
TEST_F(MailBoxTest, ReceivingAllCreditsSendsOrdinaryPresentsBackAndLeavesTheRequest) {
    asHana(1000, 50, 5);
    ModalLayer_m00_MailBox* box = openMailBox();
    receiveAll();
    ASSERT_NE(receipt(), nullptr);
    EXPECT_EQ(receipt()->getLocalZOrder(), 101);
    // One row per kind with the amounts added up, in the fixed order jewels, coins, life points,
    // whatever the order of the mails.
    EXPECT_EQ(receiptRows(), (std::vector<std::string>{"ロイヤルを受け取りました。 ×5",
                                                       "コインを受け取りました。 ×500",
                                                       "ライフを受け取りました。 ×13"}));
    EXPECT_EQ(stored(K::COINS), 1500);
    EXPECT_EQ(stored(K::JEWELS), 55);
    EXPECT_EQ(stored(K::LIFE_POINTS), 18);
    // A report reads "change|new count|reason": 13 life points added, making 18.
    EXPECT_EQ(hearts(kHana), "13|18|mailbox");
    // Opened on the server: all but the request and the stranger's present.
    EXPECT_EQ(server("SELECT kind, IFNULL(from_user, '') FROM mails WHERE to_user = 100001 AND "
                     "opened_at IS NULL ORDER BY id"),
              "request|100004\npresent|100013");
    // One present back to each ordinary present's sender, none for an answer or a return.
    EXPECT_EQ(server("SELECT to_user FROM mails WHERE from_user = 100001 AND was_present = 2 "
                     "ORDER BY to_user"),
              "100002\n100003\n100005");
    // The list was read again: the request alone is left.
    ASSERT_EQ(mailRows().size(), 1u);
    EXPECT_EQ(text(mailRows()[0], "Message1"), "すずさん");
    press(ui(receipt(), "Window/OKButton"));
    // Only the request is left: receiving all again sends nothing and opens nothing.
    gone<Receipt>();
    // Tapped with tapNode() and settled separately, so that the loading count can be read in
    // between; 0 means that the tap started no request.
    tapNode(ui(box, "Window/AllOpenButton"));
    EXPECT_EQ(menu_->getLoadingMiniScreenCount(), 0);
    settle();
    EXPECT_EQ(shown<Receipt>(), nullptr);
}

// A guest without mails gets an empty list, and the button must neither contact the server nor
// open an empty receipt.
TEST_F(MailBoxTest, EmptyTableListsNothingAndReceiveAllDoesNothing) {
    asGuest();
    ModalLayer_m00_MailBox* box = openMailBox();
    EXPECT_TRUE(mailRows().empty());
    tapNode(ui(box, "Window/AllOpenButton"));
    EXPECT_EQ(menu_->getLoadingMiniScreenCount(), 0);
    settle();
    EXPECT_EQ(shown<Receipt>(), nullptr);
    EXPECT_EQ(box->getMailParamsList().size(), 0u);
}

// The button must look at whether a listed mail can still be received, not at whether the list is
// empty: here two mails are listed and neither qualifies.
TEST_F(MailBoxTest, ReceiveAllWithOnlyARequestAndAReceivedMailLeftDoesNothing) {
    const std::string id = asGuest(1000, 50, 5);
    // The sender has to be among the contacts for the request to be shown; a present from a
    // stranger stays out of the list in the demo mailbox.
    LocalDatabase::writeContacts({"dummyPLID", id, "ゲスト", ""}, {{"pl_a", "200001", "あ", ""}});
    // Mail 911 is a request (type 1) from 200001 and mail 912 a notice (type 2) of 300 coins
    // without a sender.
    storeMails({{1, 911, 3000, 2, 1, "200001", 0, 0}, {2, 912, 2000, 0, 300, "", 0, 0}});
    ModalLayer_m00_MailBox* box = openMailBox();
    ASSERT_EQ(mailRows().size(), 2u);
    // The notice received on its own loses its row but stays among the listed mails until the
    // list is read again.
    press(engine::findNodeByPath(rowOf("運営から"), "OpenButton"));
    ASSERT_NE(receipt(), nullptr);
    press(ui(receipt(), "Window/OKButton"));
    gone<Receipt>();
    EXPECT_EQ(stored(K::COINS), 1300);
    ASSERT_EQ(box->getMailParamsList().size(), 2u);
    // The request can be answered but not received, and the notice has been received already, so
    // neither counts.
    EXPECT_FALSE(box->hasMailToReceive());

    tapNode(ui(box, "Window/AllOpenButton"));
    EXPECT_EQ(menu_->getLoadingMiniScreenCount(), 0) << "nothing is sent";
    settle();
    EXPECT_EQ(shown<Receipt>(), nullptr);
    EXPECT_EQ(stored(K::COINS), 1300);
    // The request keeps its 0: receiving all must not mark it, or it could no longer be answered.
    EXPECT_EQ(local("SELECT log_id, receive_flg FROM mails ORDER BY log_id"), "911|0\n912|1");
}

// Skipping the request must not cut short the marking of the other mails, wherever it stands in
// the list.
TEST_F(MailBoxTest, RequestLastInTheListStillLetsTheOthersBeMarked) {
    const std::string id = asGuest();
    // Ids the server does not know as this player's: its BOX leaves them alone and answers.
    LocalDatabase::writeContacts({"dummyPLID", id, "ゲスト", ""},
                                 {{"pl_a", "200001", "あ", ""}, {"pl_b", "200002", "び", ""}});
    // The times 3000, 2000 and 1000 put the request, 903, last, as newer mails come first. Mail
    // 901 is a present that answers request 7, and 902 is a notice of 300 coins.
    storeMails({{0, 901, 3000, 2, 1, "200001", 1, 7},
                {2, 902, 2000, 0, 300, "", 0, 0},
                {1, 903, 1000, 2, 1, "200002", 0, 0}});
    ModalLayer_m00_MailBox* box = openMailBox();
    ASSERT_EQ(mailRows().size(), 3u);
    EXPECT_EQ(text(mailRows()[2], "Message2"), "ライフをリクエスト");
    receiveAll();
    ASSERT_NE(receipt(), nullptr);
    EXPECT_EQ(local("SELECT log_id, receive_flg FROM mails ORDER BY log_id"),
              "901|1\n902|1\n903|0");
    EXPECT_EQ(receiptRows(), (std::vector<std::string>{"コインを受け取りました。 ×300",
                                                       "ライフを受け取りました。 ×1"}));
    // An answer to a request sends nothing back.
    EXPECT_EQ(server("SELECT count(*) FROM mails WHERE was_present = 2"), "0");
    // The list was read again after the receipt, and the untouched request is what remains.
    ASSERT_EQ(mailRows().size(), 1u);
    (void)box;
}

// Receiving a single mail has the same effects as receiving all, limited to that mail: its credit,
// its marks and the present sent back.
TEST_F(MailBoxTest, ReceivingOneRemovesItsRowAndShowsItAlone) {
    asHana();
    openMailBox();
    engine::Node* kuma = rowOf("くまきちさん");
    ASSERT_NE(kuma, nullptr);
    press(engine::findNodeByPath(kuma, "OpenButton"));
    ASSERT_NE(receipt(), nullptr);
    EXPECT_EQ(receiptRows(), std::vector<std::string>{"ライフを受け取りました。 ×1"});
    // The row is taken out of the open list, leaving 9 of the 10, without the mailbox being
    // reopened.
    EXPECT_EQ(rowOf("くまきちさん"), nullptr);
    EXPECT_EQ(mailRows().size(), 9u);
    EXPECT_EQ(server("SELECT opened_at IS NOT NULL FROM mails WHERE to_user = 100001 AND "
                     "from_user = 100003"),
              "1");
    EXPECT_EQ(local("SELECT receive_flg FROM mails WHERE from_user_id = '100003'"), "1");
    EXPECT_EQ(stored(K::LIFE_POINTS), 6);
    EXPECT_EQ(server("SELECT count(*) FROM mails WHERE from_user = 100001 AND to_user = 100003 AND "
                     "was_present = 2"),
              "1");
    // Receiving all afterwards leaves the one already received out.
    press(ui(receipt(), "Window/OKButton"));
    gone<Receipt>();
    receiveAll();
    ASSERT_NE(receipt(), nullptr);
    // Has to be an assertion, because the next line reads the third row.
    ASSERT_EQ(receiptRows().size(), 3u);
    // The demo mailbox holds 13 life points, and the one received alone has already been credited,
    // so 12 remain.
    EXPECT_EQ(receiptRows()[2], "ライフを受け取りました。 ×12");
}

// Answering a request rewards both sides. The second pass starts at the cap of 999 to show that
// the friend still gets the present when the player's own count cannot grow.
TEST_F(MailBoxTest, AnsweringTheRequestGivesTheFriendAndThePlayerALifePoint) {
    for (int lives : {5, 999}) {
        SCOPED_TRACE(lives);
        asHana(1000, 50, lives);
        openMailBox();
        engine::Node* suzu = rowOf("すずさん");
        ASSERT_NE(suzu, nullptr);
        press(engine::findNodeByPath(suzu, "SendLifePointButton"));
        auto* question = await<ModalLayer_n00_PresentLifeForFriend>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getPresentMode(), ModalLayer_n00_PresentLifeForFriend::RequestAnswer);
        EXPECT_EQ(text(question->getModalUI(), "PageContainer/Window/Question1"),
                  "すずさんに\nライフをプレゼント\nしますか？");
        // The request is taken off the server and the table at once; the row waits for the
        // present.
        EXPECT_EQ(server("SELECT opened_at IS NOT NULL FROM mails WHERE kind = 'request' AND "
                         "to_user = 100001"),
                  "1");
        // The local table knows the request as type 1, the server as kind 'request'.
        EXPECT_EQ(local("SELECT receive_flg FROM mails WHERE type = 1"), "1");
        // Confirming the question is what removes the row, so it must still be there at this
        // point.
        EXPECT_NE(rowOf("すずさん"), nullptr);

        press(ui(question, "Window/OKButton"));
        auto* done = await<ModalLayer_n00_2_PresentLifeForFriend>();
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(text(done->getModalUI(), "PageContainer/Window/Message1"),
                  "すずさんに\nライフをプレゼント\nしました！");
        EXPECT_EQ(rowOf("すずさん"), nullptr);
        EXPECT_EQ(stored(K::LIFE_POINTS), lives == 999 ? 999 : 6);
        // At the cap the count does not change, and nothing is reported.
        EXPECT_EQ(hearts(kHana), lives == 999 ? "" : "1|6|mailbox");
        // The id is read back from the server instead of being written here as a number, so the
        // check does not depend on how the demo mails are numbered.
        const std::string request =
            server("SELECT id FROM mails WHERE kind = 'request' AND to_user = 100001");
        // The 1 marks the present as an answer, and request_id ties it to the request it answers.
        EXPECT_EQ(server("SELECT was_present, request_id FROM mails WHERE from_user = 100001 AND "
                         "to_user = 100004"),
                  "1|" + request);
        EXPECT_EQ(server("SELECT kind, url_parameter, image_url FROM parlo_messages WHERE "
                         "to_user = 'pl_suzu'"),
                  "present|quorvel://x-callback-url/1.0/acceptTranslation|" + iconUrl());
        TearDown();
        SetUp();
    }
}

// Opens the receipt with made-up mails and no mailbox, which shows that the receipt itself does
// the crediting. The position of its list depends on how many kinds there are, not on how many
// mails.
TEST_F(MailBoxTest, ReceiptRowsSitByHowManyKindsAndCapJewelsAt999) {
    struct Case {
        std::vector<MailParams> mails;
        std::vector<std::string> rows;
        // Each further row moves the list up by 35: -225 for one, -190 for two, -155 for three.
        float y;
        // Touch scrolling is on with three rows and off with fewer.
        bool scrolls;
    };
    // The defaults leave the mail unreceived; passing true builds one that the receipt must leave
    // out. In the second case that drops 3 jewels, and the request (type 1) brings no life point
    // either.
    auto mail = [](int type, int item, int number, bool received = false) {
        MailParams p;
        p.type = type;
        p.itemId = item;
        p.number = number;
        p.received = received;
        return p;
    };
    const Case cases[] = {
        {{mail(2, 1, 10)}, {"ロイヤルを受け取りました。 ×10"}, -225, false},
        {{mail(2, 0, 100), mail(2, 1, 10), mail(1, 2, 1), mail(2, 1, 3, true)},
         {"ロイヤルを受け取りました。 ×10", "コインを受け取りました。 ×100"},
         -190,
         false},
        {{mail(0, 2, 1), mail(2, 0, 1200), mail(2, 1, 10), mail(0, 2, 1)},
         {"ロイヤルを受け取りました。 ×10", "コインを受け取りました。 ×1200",
          "ライフを受け取りました。 ×2"},
         -155,
         true},
    };
    // One guest serves all the cases, so the credits add up over the loop and are checked after
    // it.
    asGuest(1000, 995, 5);
    for (const Case& c : cases) {
        Receipt::getInstance()->open(menu_->getUI(), ModalLayer_Base::zOrderCounts(), c.mails);
        Receipt* shownReceipt = receipt();
        ASSERT_NE(shownReceipt, nullptr);
        EXPECT_EQ(receiptRows(), c.rows);
        EXPECT_FLOAT_EQ(shownReceipt->getListView()->getPositionY(), c.y);
        EXPECT_EQ(shownReceipt->getListView()->isTouchEnabled(), c.scrolls);
        press(ui(shownReceipt, "Window/OKButton"));
        gone<Receipt>();
    }
    // The first case already reaches the cap, as 995 + 10 would be 1005, and the later ones must
    // leave it there. The receipts still say ×10, the amount in the mail and not the amount
    // gained.
    EXPECT_EQ(stored(K::JEWELS), 999) << "995 and 10 jewels";
    EXPECT_EQ(stored(K::COINS), 1000 + 100 + 1200);
    EXPECT_EQ(stored(K::LIFE_POINTS), 7);
}

// The server must be told the difference between the old and the new count. From 995, ten received
// points end at 999, so 4 are reported; from 999 nothing changes and no report is sent.
TEST_F(MailBoxTest, LifeReportCarriesWhatTheCountReallyChangedBy) {
    struct Case {
        int before;
        int received;
        std::string report;  // the line added to the server's log, if any
    };
    const Case cases[] = {
        {5, 3, "3|8|mailbox"},
        {995, 10, "4|999|mailbox"},
        {999, 2, ""},
    };
    // The same guest is kept for all the cases, so the server's log grows and is compared as a
    // whole each time.
    const std::string id = asGuest();
    std::string reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Setting the count in the store sends no report itself, which is why the expected log
        // holds nothing but the receipts' lines.
        store().setIntegerForKey(K::LIFE_POINTS, c.before);
        store().flush();
        MailParams life;
        life.type = MailParams::Advertising;
        life.itemId = MailParams::LifePoints;
        life.number = c.received;
        Receipt::getInstance()->open(menu_->getUI(), ModalLayer_Base::zOrderCounts(), {life});
        ASSERT_NE(receipt(), nullptr);
        press(ui(receipt(), "Window/OKButton"));
        gone<Receipt>();
        EXPECT_EQ(stored(K::LIFE_POINTS), std::min(c.before + c.received, 999));
        // A case without a report adds no line, so the comparison below also proves that nothing
        // was sent for it.
        if (!c.report.empty()) reports += (reports.empty() ? "" : "\n") + c.report;
        EXPECT_EQ(hearts(id), reports);
    }
}

// Feeds extreme amounts through the whole path, from the server's table over the mailbox to the
// receipt and the stored counts.
TEST_F(MailBoxTest, NoticeNumbersBelowOneBringNothingAndLargeOnesStopAtTheCaps) {
    struct Notice {
        int item;  // as the server stores it: 0 coins, 1 jewels, 2 life points
        // Wider than 32 bits, because one case uses 99999999999, which brings nothing at all
        // instead of being cut down to the cap.
        long long number;
    };
    struct Case {
        std::vector<Notice> notices;
        std::vector<std::string> receipt;
        int coins, jewels, lifePoints;
        std::string report;
    };
    // The largest signed 32-bit value. Two of them add up to 4294967294, so the amounts cannot
    // simply be summed in an int before the cap is applied.
    const long long big = 2147483647;
    // In the first case the -500 is skipped and not subtracted: 1000 + 300 gives 1300, not 800. In
    // the last, life points go from 5 to the cap of 999, so the report says 994.
    const Case cases[] = {
        {{{0, -500}, {0, 300}}, {"コインを受け取りました。 ×300"}, 1300, 50, 5, ""},
        {{{2, -3}, {0, 0}, {1, 99999999999}}, {}, 1000, 50, 5, ""},
        {{{1, big}, {1, big}}, {"ロイヤルを受け取りました。 ×999"}, 1000, 999, 5, ""},
        {{{0, big}, {0, big}, {2, big}},
         {"コインを受け取りました。 ×9999999", "ライフを受け取りました。 ×999"},
         9999999,
         50,
         999,
         "994|999|mailbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        const std::string id = asGuest(1000, 50, 5);
        // Written into the server's table, so the notices arrive through the normal listing when
        // the mailbox is opened.
        for (const Notice& n : c.notices)
            serverWrite("INSERT INTO mails (to_user, kind, item_id, number, created_at) VALUES (" +
                        id + ", 'advertising', " + std::to_string(n.item) + ", " +
                        std::to_string(n.number) + ", 1425700000)");
        openMailBox();
        // Notices that bring nothing are still listed as rows.
        ASSERT_EQ(mailRows().size(), c.notices.size());
        receiveAll();
        // The receipt opens even when none of the notices brings anything; it then has no rows, as
        // in the second case.
        ASSERT_NE(receipt(), nullptr);
        EXPECT_EQ(receiptRows(), c.receipt);
        EXPECT_EQ(stored(K::COINS), c.coins);
        EXPECT_EQ(stored(K::JEWELS), c.jewels);
        EXPECT_EQ(stored(K::LIFE_POINTS), c.lifePoints);
        EXPECT_EQ(hearts(id), c.report);
        TearDown();
        SetUp();
    }
}

// Runs the mailbox from the continue offer inside a play, so the dialogs are parented to the
// play's UI and not to the menu's.
TEST_F(MailBoxTest, ContinueOfferOpensTheMailboxOverThePlay) {
    asHana(1000, 50, 5);
    PlayRoutes routes;
    // Takes the routes the play dialogs install themselves, so the offer's mailbox button is
    // tested with its real target.
    PlayDialogs::fill(routes);
    engine::Scene* scene = GameMainScene::createSceneWithItemSelectedState(
        From::Menu, ItemSelectedState(8, false), std::move(routes));
    auto* play = dynamic_cast<GameMainScene*>(scene->getChildren().front());
    GameScene_Base::getInstance()->gotoNextScene(scene);
    // The scene change takes several frames. Dialogs can be opened once the play is the current
    // scene, its loading screen has gone and its UI exists.
    ASSERT_TRUE(frameUntil([play] {
        return GameScene_Base::getInstance() == play && play->isLoadingFullScreenOutDone() &&
               play->getUI();
    }));
    // The menu has been replaced by the play, so helpers that go through menu_ must not be used
    // from here on.
    menu_ = nullptr;
    // Finds a dialog by name under the play's UI and returns it once it is both visible and
    // enabled, that is, ready to be tapped. A dialog that has not been added yet gives null, which
    // keeps frameUntil() waiting.
    auto landed = [play](const char* name) {
        auto* d = play->getUI()->getChildByName<ModalLayer_Base>(name);
        return d && d->isVisible() && d->isEnabled() ? d : nullptr;
    };
    auto* offer = ModalLayer_i02_ConfirmContinue::getInstance();
    offer->open(play->getUI(), ModalLayer_Base::zOrderCounts());
    ASSERT_TRUE(frameUntil([&] { return landed("ModalLayer_i02_ConfirmContinue"); }));

    tapNode(offer->findUI("PageContainer/Window/MailBoxButton"));
    settle();
    ModalLayer_Base* box = nullptr;
    // The predicate assigns box as it tests it, so when the wait succeeds the pointer is the
    // dialog that was found.
    ASSERT_TRUE(frameUntil([&] { return (box = landed(ModalLayer_m00_MailBox::kName)); }));
    EXPECT_GT(box->getLocalZOrder(), offer->getLocalZOrder());
    EXPECT_EQ(mailRows().size(), 10u);
    receiveAll();
    ModalLayer_Base* shownReceipt = nullptr;
    ASSERT_TRUE(frameUntil([&] { return (shownReceipt = landed(Receipt::kName)); }));
    EXPECT_EQ(receiptRows(), (std::vector<std::string>{"ロイヤルを受け取りました。 ×5",
                                                       "コインを受け取りました。 ×500",
                                                       "ライフを受け取りました。 ×13"}));
    EXPECT_EQ(stored(K::JEWELS), 55);
    EXPECT_EQ(stored(K::COINS), 1500);
    EXPECT_EQ(stored(K::LIFE_POINTS), 18);

    // Back on the offer, it shows the jewels the mailbox brought.
    tapNode(ui(shownReceipt, "Window/OKButton"));
    settle();
    ASSERT_TRUE(frameUntil([&] { return !shownReceipt->isVisible(); }));
    // The receipt has to be closed first, as it lies above the mailbox; the mailbox in turn covers
    // the offer.
    tapNode(ui(box, "BottomButtonSet/CloseButton"));
    settle();
    ASSERT_TRUE(frameUntil([&] { return !box->isVisible(); }));
    // One more frame lets the offer bring its number up to date after the mailbox has closed: 50
    // jewels and the 5 received.
    frame();
    EXPECT_EQ(PlayText::get(offer->findUI("PageContainer/Window/JewelsPanel/JewelsNumber")), "55");
}

}  // namespace
}  // namespace socialtest
