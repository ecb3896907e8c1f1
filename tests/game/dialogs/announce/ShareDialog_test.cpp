// The share dialog: LINE's address with the text percent-encoded byte by byte, the store page
// when no one takes it, the posts through the host, and Parlo's question and notice above it.
#include <cstdio>
#include <string>

#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/AppConfig.h"
#include "game/app/GameConst.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/announce/ModalLayer_i08_2_MakeKnownToFriends.h"
#include "game/dialogs/announce/ModalLayer_i08_3_MakeKnownToFriends.h"
#include "game/dialogs/announce/ModalLayer_i08_MakeKnownToFriends.h"
#include "game/net/NetFixture.h"
#include "game/platform/DesktopBridgeHost.h"

namespace {

using Share = ModalLayer_i08_MakeKnownToFriends;
using Question = ModalLayer_i08_2_MakeKnownToFriends;
using Notice = ModalLayer_i08_3_MakeKnownToFriends;

// Head and tail hold nothing but multibyte characters, even the full-width exclamation marks, so
// encoding their every byte gives what the dialog must send. The score sits between them because
// its ASCII digits stay as they are.
const std::string kHighScoreHead = "クオーヴェルで最高得点";
const std::string kHighScoreTail = "点獲得したよ！一緒にプレイしようよ！";

// Every byte as "%xx" in lower case, written independently of the encoder under test.
std::string everyByteEncoded(const std::string& text) {
    std::string out;
    // The unsigned type matters: a negative char would be widened with its sign, so 0xe3 would
    // print as ffffffe3 instead of e3.
    for (unsigned char c : text) {
        // Room for the percent sign, two hex digits and the terminating zero.
        char piece[4];
        std::snprintf(piece, sizeof piece, "%%%02x", c);
        out += piece;
    }
    return out;
}

// Looks just at the two characters after a percent sign, so capitals elsewhere in an address do
// not count: "%2C" is found, "A%2c" is not. Writing the bound as i + 2 keeps strings shorter than
// three characters from underflowing the unsigned size.
bool hasUpperCaseHex(const std::string& s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '%') continue;
        for (std::size_t k = i + 1; k <= i + 2; ++k)
            if (s[k] >= 'A' && s[k] <= 'F') return true;
    }
    return false;
}

class ShareDialogTest : public dialogtest::DialogTest {
  protected:
    // The config has to be loaded before a dialog is opened, since highScoreText() reads the share
    // link from it. The opener is shared between tests, so its history is emptied here for the
    // counts to start at zero.
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(AppConfig::instance().load(nettest::configPath()));
        GameConst::loadAddresses();
        engine::UrlOpener::getInstance().setHeadless(true);
        engine::UrlOpener::getInstance().clearHistory();
        ui_ = plainScene();
    }
    // The handler for "line" captures a local vector of its test by reference, so it must not stay
    // registered in the shared opener after that test has ended.
    void TearDown() override {
        engine::UrlOpener::getInstance().unregisterScheme("line");
        engine::UrlOpener::getInstance().clearHistory();
        DialogTest::TearDown();
    }
    std::string highScoreText() const {
        return kHighScoreHead + "12,345" + kHighScoreTail + " " +
               AppConfig::instance().get("share_link");
    }
    // Opens the dialog with the high-score text and lets 0.7 s pass for it to come alive. Callers
    // still check openAndLive() where they depend on that.
    Share* openShare() {
        Share::openModalLayer_i08_MakeKnownToFriends(ui_, ModalLayer_Base::zOrderCounts(),
                                                     highScoreText());
        seconds(0.7f);
        return Share::getInstance();
    }
    engine::Node* button(ModalLayer_Base* dialog, const std::string& path) {
        return dialog->findUI("PageContainer/" + path);
    }
    // Visibility alone does not show that a dialog takes touches, so both flags are asked for.
    // Beneath Parlo's question the share dialog is checked for visibility only.
    static bool openAndLive(ModalLayer_Base* d) { return d->isVisible() && d->isEnabled(); }

    engine::Node* ui_ = nullptr;
};

TEST(ShareUrlEncode, KeepsUnreservedBytesAndWritesEveryOtherInLowerCaseHex) {
    struct Case {
        std::string text;
        bool plus;
        std::string want;
    };
    // The space is the one byte the flag changes here: "%20" without it, "+" with it. A literal
    // plus is encoded as "%2b", so the two cannot be confused. The last case gives its length
    // explicitly because a plain literal would end at the zero byte; its 0xff also catches an
    // encoder that extends the sign.
    const Case cases[] = {
        {"AZaz09-._~", false, "AZaz09-._~"},
        {"a b", false, "a%20b"},
        {"a b", true, "a+b"},
        {"1,000/?&=#%+", false, "1%2c000%2f%3f%26%3d%23%25%2b"},
        {"は", false, "%e3%81%af"},
        {std::string("\xff\x00", 2), false, "%ff%00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Share::url_encode(c.text, c.plus), c.want) << c.text;
}

TEST_F(ShareDialogTest, LineGetsTheHighScoreTextEncodedByteByByteAndTheStorePageWhenNotTaken) {
    std::vector<std::string> lineGot;
    // Returning true tells the opener that the address was taken, which is what keeps the store
    // page closed in the first half.
    engine::UrlOpener::getInstance().registerScheme("line", [&](const std::string& url) {
        lineGot.push_back(url);
        return true;
    });
    Share* share = openShare();
    ASSERT_TRUE(openAndLive(share));
    EXPECT_EQ(share->getMessage(), highScoreText());
    tap(button(share, "Window/LINEButton"));

    const std::string link = AppConfig::instance().get("share_link");
    // The comma of "12,345" becomes "%2c" and the space before the link "%20". The link goes
    // through url_encode itself, whose rules have their own test above.
    const std::string want = std::string("line://msg/text/") + everyByteEncoded(kHighScoreHead) +
                             "12%2c345" + everyByteEncoded(kHighScoreTail) + "%20" +
                             Share::url_encode(link, false);
    ASSERT_EQ(lineGot.size(), 1u);
    EXPECT_EQ(lineGot[0], want);
    EXPECT_FALSE(hasUpperCaseHex(lineGot[0])) << lineGot[0];
    // The history also records addresses a handler took, so the single entry is the LINE address
    // itself.
    EXPECT_EQ(engine::UrlOpener::getInstance().getHistory().size(), 1u) << "no store page";

    // LINE missing: nobody takes its address, so its store page opens instead.
    engine::UrlOpener::getInstance().unregisterScheme("line");
    // Clearing again makes the indexes below count from this second tap: entry 0 is the refused
    // LINE address, entry 1 the store page.
    engine::UrlOpener::getInstance().clearHistory();
    tap(button(share, "Window/LINEButton"));
    const auto& opened = engine::UrlOpener::getInstance().getHistory();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].url, want);
    EXPECT_FALSE(opened[0].taken);
    EXPECT_EQ(opened[1].url, GameConst::URLScheme::lineInstallForAndroid);
    EXPECT_EQ(opened[1].url.rfind("http", 0), 0u) << "a web address: " << opened[1].url;
    EXPECT_TRUE(opened[1].taken);
    EXPECT_TRUE(openAndLive(share)) << "the share dialog stays";
}

TEST_F(ShareDialogTest, TwitterAndFacebookPostTheTextThroughTheHost) {
    platform::DesktopBridgeHost::getInstance().install();
    Share* share = openShare();
    tap(button(share, "Window/TwitterButton"));
    tap(button(share, "Window/FacebookButton"));
    const auto& posts = platform::DesktopBridgeHost::getInstance().postsOpened();
    ASSERT_EQ(posts.size(), 2u);
    // The expected addresses come from the host's own builders, so this checks which text and link
    // reach which service, not how the addresses are formed.
    EXPECT_EQ(posts[0], platform::DesktopBridgeHost::twitterShareUrl(highScoreText()));
    EXPECT_EQ(posts[1], platform::DesktopBridgeHost::facebookShareUrl(
                            highScoreText(), AppConfig::instance().get("share_link")));
    platform::DesktopBridgeHost::getInstance().uninstall();
}

TEST_F(ShareDialogTest, ParloQuestionAndNoticeReturnToTheShareDialogStillOpen) {
    Share* share = openShare();
    ASSERT_EQ(share->getLocalZOrder(), 100);
    tap(button(share, "Window/ParloButton"));
    seconds(0.7f);
    Question* question = Question::getInstance();
    ASSERT_TRUE(openAndLive(question));
    EXPECT_EQ(question->getParent(), ui_);
    // The share dialog took 100 and raised the count to 101, which the question takes in turn and
    // so lies above it.
    EXPECT_EQ(question->getLocalZOrder(), 101);
    EXPECT_TRUE(share->isVisible());

    // Cancel: back to the share dialog.
    tap(button(question, "Window/CancelButton"));
    seconds(0.5f);
    EXPECT_FALSE(question->isVisible());
    EXPECT_TRUE(openAndLive(share));
    // Back to 101 means the question gave up its place while the share dialog still holds its own.
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);

    // OK: the notice, then back to the share dialog.
    tap(button(share, "Window/ParloButton"));
    seconds(0.7f);
    ASSERT_TRUE(openAndLive(question));
    tap(button(question, "Window/OKButton"));
    // One wait covers both the question's closing and the notice's opening.
    seconds(0.7f);
    Notice* notice = Notice::getInstance();
    EXPECT_FALSE(question->isVisible());
    ASSERT_TRUE(openAndLive(notice));
    EXPECT_EQ(notice->getParent(), ui_);
    // The notice gets 101 and not 102, because the question has already released that place.
    EXPECT_EQ(notice->getLocalZOrder(), 101);
    tap(button(notice, "Window/OKButton"));
    seconds(0.5f);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(openAndLive(share));
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 101);
    EXPECT_EQ(engine::UrlOpener::getInstance().getHistory().size(), 0u) << "Parlo sends nothing";

    tap(button(share, "BottomButtonSet/CloseButton"));
    seconds(0.5f);
    EXPECT_FALSE(share->isVisible());
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), 100);
}

}  // namespace
