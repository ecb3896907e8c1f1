// The web view scene over the title: the command addresses its pages use, the close command
// that returns to the title unchanged, and the messenger login with and without the app.
#include "game/scenes/WebViewScene.h"

#include <gtest/gtest.h>

#include "engine/director/TransitionScene.h"
#include "engine/media/WebView.h"
#include "game/platform/DesktopParloApp.h"
#include "game/scenes/TitleFixture.h"

using namespace titletest;
using namespace engine;

namespace {

class WebViewSceneTest : public TitleTest {
  protected:
    void SetUp() override {
        TitleTest::SetUp();
        GameConst::loadAddresses();
        startServer();
        title_ = showTitle();
        ASSERT_NE(title_, nullptr);
        // Kept so that a return can be checked by identity: the tests want this very scene back,
        // not a newly built title.
        titleScene_ = Director::getInstance()->getRunningScene();
    }
    void TearDown() override {
        // The opener is shared by all tests, and a registered handler may refer to a test's local
        // variables, so it must not outlive the test.
        UrlOpener::getInstance().unregisterScheme("parlo-auth");
        TitleTest::TearDown();
    }

    // The agreement page pushed over the title, slid in and loaded.
    WebViewScene* pushAgreement() {
        tap(title_->getLogInButton());
        WebViewScene* page = nullptr;
        pumpUntil([&] {
            Scene* running = Director::getInstance()->getRunningScene();
            // While the page slides in, the running scene is the transition, which does not have
            // the page as its named child yet.
            if (!running || dynamic_cast<TransitionScene*>(running)) return false;
            page = dynamic_cast<WebViewScene*>(running->getChildByName(WebViewScene::kName));
            // The links are waited for as well, because a test looks one up and taps it.
            return page && !page->getWebView()->isLoading() &&
                   !page->getWebView()->getPage().links.empty();
        });
        return page;
    }
    Scene* running() { return Director::getInstance()->getRunningScene(); }
    bool backOnTitle() {
        return pumpUntil([&] { return running() == titleScene_; });
    }

    GameTitleScene* title_ = nullptr;
    Scene* titleScene_ = nullptr;
};

// An empty result means that the address is no command. A trailing slash is enough for that:
// "close" counts, "close/" does not.
TEST_F(WebViewSceneTest, CommandAddressesMustBeSchemeAndOneHostPart) {
    const struct {
        const char* url;
        const char* command;
    } cases[] = {
        {"quorvelwebevent://close", "close"},
        {"quorvelwebevent://auth", "auth"},
        {"quorvelwebevent://guestAuth", "guestAuth"},
        {"quorvelwebevent://close/", ""},
        {"quorvelwebevent://", ""},
        {"quorvelwebevent:close", ""},
        {"http://close", ""},
        {"quorvel-webevent://close", ""},
        {"quorvelwebevent://a/b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WebViewScene::commandOf(c.url), c.command) << c.url;
}

TEST_F(WebViewSceneTest, TrailingSlashDoesNothingAndCloseReturnsToTheTitleAsItWas) {
    const Vec2 logIn = title_->getLogInButton()->getPosition();
    WebViewScene* page = pushAgreement();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWebView()->getURL().find("html/agreement/index.html") != std::string::npos,
              true);
    Scene* pageScene = running();
    page->onJsCallback(page->getWebView(), "quorvelwebevent://close/");
    // Time for a scene change to begin, had the address been accepted.
    frames(30);
    EXPECT_EQ(running(), pageScene);

    // The page's own close link, tapped as a finger would.
    WebView* view = page->getWebView();
    for (const WebLink& link : view->getPage().links) {
        if (link.href != "quorvelwebevent://close") continue;
        // A link can cover several areas, for instance when its text wraps. The centre of the
        // first one is tapped.
        const Rect& a = link.areas.front();
        // Scrolled to the bottom before the point is converted, so that the link is in view and
        // the tap matches the scrolled page.
        view->setScrollY(view->getMaxScrollY());
        tapAt(view->convertToWorldSpace(
            view->nodePointAt({a.origin.x + a.size.width / 2, a.origin.y + a.size.height / 2})));
    }
    ASSERT_TRUE(backOnTitle());
    // The same title object, with its buttons and their places untouched.
    EXPECT_EQ(running()->getChildByName(GameTitleScene::kName), title_);
    EXPECT_TRUE(shown(title_->getLogInButton()));
    EXPECT_TRUE(shown(title_->getGuestButton()));
    EXPECT_FALSE(shown(title_->getStartButton()));
    EXPECT_EQ(title_->getLogInButton()->getPosition(), logIn);
}

TEST_F(WebViewSceneTest, AuthWithoutTheMessengerAppOpensItsStorePage) {
    // Makes sure that no handler is left to take the messenger's address.
    UrlOpener::getInstance().unregisterScheme("parlo-auth");
    WebViewScene* page = pushAgreement();
    ASSERT_NE(page, nullptr);
    page->onJsCallback(page->getWebView(), "quorvelwebevent://auth");
    ASSERT_TRUE(backOnTitle());
    const auto& opened = UrlOpener::getInstance().getHistory();
    // Two addresses in order: the messenger's, which nobody takes, and then the store page as the
    // fallback.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].url, GameConst::URLScheme::parloAuth);
    EXPECT_FALSE(opened[0].taken);
    EXPECT_EQ(opened[1].url, GameConst::URLScheme::parloInstallForAndroid);
}

TEST_F(WebViewSceneTest, AuthWithTheMessengerAppAsksItForALogin) {
    std::vector<std::string> asked;
    // Returning true marks the address as taken, which is why no store page follows and the
    // history ends at one entry.
    UrlOpener::getInstance().registerScheme("parlo-auth", [&](const std::string& url) {
        asked.push_back(url);
        return true;
    });
    WebViewScene* page = pushAgreement();
    ASSERT_NE(page, nullptr);
    // The guest command must use the address meant for guests, whose x-success part names where
    // the messenger reports back to.
    page->onJsCallback(page->getWebView(), "quorvelwebevent://guestAuth");
    ASSERT_TRUE(backOnTitle());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], GameConst::URLScheme::parloAuthFromGuest);
    EXPECT_NE(asked[0].find("x-success=quorvel://guestAcceptTranslation&"), std::string::npos);
    EXPECT_EQ(UrlOpener::getInstance().getHistory().size(), 1u);
}

}  // namespace
