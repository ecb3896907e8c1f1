/*
 * Drives a WebView inside a running scene and checks what it loads, reports, scrolls and draws.
 * The fixture writes a small site to a temporary directory, and the view's callbacks append the
 * addresses they get to four lists, which the tests compare with what they expect. Loads and taps
 * take effect on a later director tick, so a test acts, ticks and then looks at the lists. Pages
 * come from files, from a string and from a loopback HTTP server; the HTTP test ticks repeatedly
 * until a result shows up.
 */
#include "engine/media/WebView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/MainQueue.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Touch.h"
#include "engine/media/WebUrl.h"
#include "engine/network/LoopbackHttpServer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/RecordingRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Two local pages: the first links to the second by a relative address and carries the
// page's close command, as the game's agreement page does.
constexpr const char* kIndex = R"(<html><body>
  <h1>利用規約</h1>
  <ul><li>ひとつめ</li><li>ふたつめ</li></ul>
  <img src="pics/bear.png">
  <p><a href="next.html">次のページへ</a></p>
  <p><a class="button" href="quorvelwebevent://close">閉じる</a></p>
  <div style="height:3000px"></div>
  <p>おわり</p>
</body></html>)";
constexpr const char* kNext =
    R"(<html><body><p>二ページ目</p><a href="index.html">戻る</a></body></html>)";

class WebViewTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director()->setRenderer(&renderer_);
        TextureCache::getInstance()->setRenderer(&renderer_);
        // The test's own name is part of the directory, so differently named tests do not share or
        // delete each other's pages.
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel_web_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_ / "pics");
        // The unnamed stream is destroyed at the end of the statement, which closes and flushes
        // the file before a page load reads it.
        std::ofstream(dir_ / "index.html") << kIndex;
        std::ofstream(dir_ / "next.html") << kNext;
        std::vector<std::uint8_t> px(40 * 20 * 4, 200);
        writePng((dir_ / "pics/bear.png").string(), px.data(), 40, 20);

        scene_ = Scene::create();
        view_ = WebView::create();
        // The view is placed by its centre: 640 x 960 at (320, 480) covers x 0 to 640 and y 0 to
        // 960.
        view_->setContentSize({640, 960});
        view_->setPosition(320, 480);
        view_->setJavascriptInterfaceScheme("quorvelwebevent");
        // The address is recorded before allow_ is returned, so asked_ also lists navigations that
        // are then refused.
        view_->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            asked_.push_back(url);
            return allow_;
        });
        view_->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { finished_.push_back(url); });
        view_->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { failed_.push_back(url); });
        view_->setOnJSCallback([this](WebView*, const std::string& url) { js_.push_back(url); });
        scene_->addChild(view_.get());
        director()->runWithScene(scene_.get());
        director()->tick(0);
    }
    void TearDown() override {
        // The view and scene go before the textures are removed, and the cache must let go of
        // renderer_ because that object dies with the fixture while the cache is a singleton.
        view_.reset();
        scene_.reset();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        std::filesystem::remove_all(dir_);
        DirectorTest::TearDown();
    }

    // A point of the view's space that lies inside a link of the current page.
    Vec2 pointInLink(const std::string& href) {
        for (const auto& l : view_->getPage().links)
            if (l.href == href && !l.areas.empty()) {
                const Rect& r = l.areas.front();
                const float z = view_->getPageZoom();
                Vec2 page = r.origin + Vec2(r.size.width / 2, r.size.height / 2);
                // Page coordinates run downwards from the top in unzoomed units, view coordinates
                // upwards from the bottom. With zoom 2 and no scroll, page y 50 becomes 960 - 100
                // = 860; scrolled by 30 it becomes 890. The 960 is the height given in SetUp, so
                // the result holds only for a view of that height.
                return {page.x * z, 960 - (page.y * z - view_->getScrollY())};
            }
        // The failure is recorded but does not stop the test; the caller goes on with a default
        // point.
        ADD_FAILURE() << "no link " << href;
        return {};
    }
    // Gives up silently after 300 ticks, so callers must check the outcome themselves. The short
    // sleep during a load gives the network threads time to work, since the ticks alone would be
    // used up almost at once.
    void tickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            director()->tick(kDt);
            if (view_->isLoading()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string fileUrl(const char* name) { return fileUrlForPath((dir_ / name).string()); }

    test::RecordingRenderer renderer_;
    RefPtr<Scene> scene_;
    RefPtr<WebView> view_;
    std::filesystem::path dir_;
    std::vector<std::string> asked_, finished_, failed_, js_;
    bool allow_ = true;
};

TEST_F(WebViewTest, CloseCommandGoesToTheCallbackAndARelativeLinkLoadsTheNextPage) {
    view_->loadFile((dir_ / "index.html").string());
    EXPECT_TRUE(finished_.empty());  // on the next tick
    director()->tick(kDt);
    ASSERT_EQ(finished_, std::vector<std::string>{fileUrl("index.html")});
    // The page was offered to the should-start callback exactly once, under the same address that
    // was later reported as finished.
    EXPECT_EQ(asked_, finished_);
    bool hasImage = false;
    for (const auto& it : view_->getPage().items)
        if (it.kind == WebDisplayItem::Kind::Image) {
            hasImage = true;
            EXPECT_EQ(it.rect.size, Size(20, 10));  // 40 x 20 pixels at page zoom 2
        }
    EXPECT_TRUE(hasImage);

    // The scheme matches the one registered in SetUp, which sends the tap to the JS callback
    // instead of starting a navigation.
    view_->tapAt(pointInLink("quorvelwebevent://close"));
    director()->tick(kDt);
    EXPECT_EQ(js_, std::vector<std::string>{"quorvelwebevent://close"});
    EXPECT_EQ(asked_.size(), 1u);  // never offered for loading
    EXPECT_EQ(finished_.size(), 1u);
    EXPECT_EQ(view_->getURL(), fileUrl("index.html"));

    // A real finger: press and release on the link without moving.
    Vec2 onScreen = view_->convertToWorldSpace(pointInLink("next.html"));
    // The dispatcher takes world coordinates, hence the conversion above. Both phases use touch id
    // 0, which makes them one finger.
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 0, onScreen);
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 0, onScreen);
    director()->tick(kDt);
    ASSERT_EQ(finished_.size(), 2u);
    EXPECT_EQ(finished_[1], fileUrl("next.html"));
    EXPECT_EQ(asked_.back(), fileUrl("next.html"));
    EXPECT_TRUE(view_->canGoBack());
    view_->goBack();
    director()->tick(kDt);
    EXPECT_EQ(view_->getURL(), fileUrl("index.html"));
}

TEST_F(WebViewTest, CancelledAndBrokenNavigationsKeepThePage) {
    view_->loadFile((dir_ / "index.html").string());
    director()->tick(kDt);
    allow_ = false;
    view_->tapAt(pointInLink("next.html"));
    director()->tick(kDt);
    EXPECT_EQ(finished_.size(), 1u);
    EXPECT_EQ(view_->getURL(), fileUrl("index.html"));

    // Loading is allowed again so that the failures below come from the loads themselves and not
    // from a refusal.
    allow_ = true;
    // A file that does not exist, a scheme other than the registered quorvelwebevent, and a path
    // holding a zero byte: the failure callback gets the address as it was passed in.
    for (const std::string& url :
         {fileUrl("missing.html"), std::string("quorvel://cancel"), std::string("file:///a%00b")}) {
        view_->loadURL(url);
        director()->tick(kDt);
        EXPECT_EQ(failed_.back(), url);
    }
    view_->loadFile("no/such/page.html");
    director()->tick(kDt);
    // A path that cannot be opened is reported as given, not as a file URL.
    EXPECT_EQ(failed_.back(), "no/such/page.html");
    // Three addresses and one path make four, so the navigation refused earlier did not count as a
    // failure.
    EXPECT_EQ(failed_.size(), 4u);
    EXPECT_EQ(view_->getURL(), fileUrl("index.html"));

    // Malformed markup still makes a page.
    view_->loadHTMLString("<p><b><i>壊れた</p></b><ul><li><a href=x", fileUrl("index.html"));
    director()->tick(kDt);
    EXPECT_EQ(finished_.size(), 2u);
    EXPECT_FALSE(view_->getPage().items.empty());
}

TEST_F(WebViewTest, DraggingScrollsWithinThePageAndIsNoTap) {
    view_->loadFile((dir_ / "index.html").string());
    director()->tick(kDt);
    // The drag below needs more than 400 units of room, or clamping would hide its true distance.
    // At zoom 2 the 3000px block alone is 6000 units high, which leaves over 5000 beyond the 960
    // of the view.
    ASSERT_GT(view_->getMaxScrollY(), 1000);
    auto* d = director()->getEventDispatcher();
    Vec2 start = view_->convertToWorldSpace(pointInLink("next.html"));
    d->dispatchTouch(TouchPhase::Began, 0, start);
    // World y grows upwards, so a rising finger scrolls further down the page. Both moves are
    // offsets from the start, not steps: the total is 400, not 500.
    d->dispatchTouch(TouchPhase::Moved, 0, start + Vec2(0, 100));
    d->dispatchTouch(TouchPhase::Moved, 0, start + Vec2(0, 400));
    d->dispatchTouch(TouchPhase::Ended, 0, start + Vec2(0, 400));
    director()->tick(kDt);
    EXPECT_NEAR(view_->getScrollY(), 400, 1e-3);
    // The page follows the finger, so the release still lies over the link; the movement alone
    // keeps it from being a tap.
    EXPECT_EQ(finished_.size(), 1u);
    view_->setScrollY(1e9f);
    EXPECT_FLOAT_EQ(view_->getScrollY(), view_->getMaxScrollY());
    view_->setScrollY(-5);
    EXPECT_FLOAT_EQ(view_->getScrollY(), 0);
}

TEST_F(WebViewTest, LoadsPagesOverHttpAndKeepsThemAwayFromLocalFiles) {
    std::ifstream pic(dir_ / "pics/bear.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(pic)), {});
    // The handler runs on the server's threads and holds png by reference. Since png is declared
    // first, it outlives the server.
    quorvel_test::LoopbackHttpServer server(
        [&png](const quorvel_test::LoopbackHttpServer::Request& r) -> std::optional<std::string> {
            if (r.target == "/news/")
                return quorvel_test::LoopbackHttpServer::reply(
                    200,
                    "<h2>お知らせ</h2><img src='/static/bear.png'><a href='item/1'>記事</a> "
                    "<a href='file:///etc/hostname'>local</a><img src='file:///etc/hostname'>");
            if (r.target == "/static/bear.png")
                return quorvel_test::LoopbackHttpServer::reply(200, png);
            if (r.target == "/news/item/1")
                return quorvel_test::LoopbackHttpServer::reply(200, "<p>本文</p>");
            return quorvel_test::LoopbackHttpServer::reply(404, "no");
        });
    view_->loadURL(server.url("/news/"));
    // Waiting for either outcome ends the loop early when the load fails; the assertion after it
    // then tells which one came.
    tickUntil([&] { return !finished_.empty() || !failed_.empty(); });
    ASSERT_EQ(finished_, std::vector<std::string>{server.url("/news/")});
    // The network picture arrives after the page and takes its own size; the local one stays
    // out of a network page.
    auto pictureSizes = [&] {
        std::vector<Size> sizes;
        for (const auto& it : view_->getPage().items)
            if (it.kind == WebDisplayItem::Kind::Image) sizes.push_back(it.rect.size);
        return sizes;
    };
    tickUntil([&] { return !pictureSizes().empty() && pictureSizes()[0] == Size(20, 10); });
    ASSERT_EQ(pictureSizes().size(), 2u);
    EXPECT_EQ(pictureSizes()[0], Size(20, 10));
    EXPECT_EQ(pictureSizes()[1], Size(32, 32));  // left as a placeholder
    // A picture that arrives late changes the layout without reporting the page as finished a
    // second time.
    EXPECT_EQ(finished_.size(), 1u);

    view_->tapAt(pointInLink("item/1"));
    tickUntil([&] { return finished_.size() > 1 || !failed_.empty(); });
    ASSERT_EQ(finished_.size(), 2u);
    EXPECT_EQ(finished_[1], server.url("/news/item/1"));

    view_->goBack();
    // The earlier page must be back before the next tap, because pointInLink searches the links of
    // the current page.
    tickUntil([&] { return finished_.size() > 2 || !failed_.empty(); });
    view_->tapAt(pointInLink("file:///etc/hostname"));
    tickUntil([&] { return !failed_.empty(); });
    // A link from a network page to a local file ends in the failure callback, even though allow_
    // is true.
    EXPECT_EQ(failed_, std::vector<std::string>{"file:///etc/hostname"});

    // The handler answers 404 here, and the view treats that status as a failed load.
    view_->loadURL(server.url("/gone"));
    tickUntil([&] { return failed_.size() > 1; });
    EXPECT_EQ(failed_.size(), 2u);
}

TEST_F(WebViewTest, PageTallerThanTheViewIsDrawnOnlyInsideIt) {
    // A short view in the middle of the screen over a long page: rows 330 to 630.
    view_->setContentSize({640, 300});
    view_->loadFile((dir_ / "index.html").string());
    director()->tick(kDt);
    ASSERT_EQ(finished_.size(), 1u);
    // At 0 the page runs past the bottom edge of the view; at 150 its beginning also lies above
    // the top edge, so both cuts are tested.
    for (float scroll : {0.0f, 150.0f}) {
        SCOPED_TRACE(scroll);
        view_->setScrollY(scroll);
        director()->tick(kDt);
        // Without any submissions the loops below would pass without checking a vertex.
        ASSERT_FALSE(renderer_.submissions.empty());
        for (const auto& s : renderer_.submissions)
            for (const Vertex& v : s.vertices) {
                // The view is centred on y 480 and 300 high, so it spans 480 - 150 = 330 to 480 +
                // 150 = 630. The small margin allows for float rounding.
                EXPECT_GE(v.y, 330.0f - 0.01f);
                EXPECT_LE(v.y, 630.0f + 0.01f);
                EXPECT_GE(v.x, -0.01f);
                EXPECT_LE(v.x, 640.01f);
            }
    }
}

}  // namespace
}  // namespace engine
