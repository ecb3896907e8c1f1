#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/media/WebPageLayout.h"
#include "engine/scene/Node.h"
#include "engine/ui/ClipRenderer.h"

namespace engine {

class EventListenerTouchOneByOne;
class Texture;
class DrawNode;

// A node that shows a web page inside its rectangle (anchor 0.5, 0.5): the HTML the game's
// own pages use, laid out by layoutWebPage and drawn with the engine's labels, sprites and
// draw nodes. Pages come from local files (found through FileUtils) or from http(s)
// addresses through the engine's HTTP client (pictures too: a network picture is fetched once
// and the page laid out again when it arrives).
//
// Every navigation — a load call or a tapped link, with relative addresses resolved against
// the page — first goes to the registered JavaScript scheme check: an address of that scheme
// is handed to the JS callback and never loaded. Any other address is offered to the
// should-start-loading callback (false cancels it), then loaded; did-finish or did-fail
// follows. All of it happens on the main thread, on the tick after the request, so a
// callback may remove or replace the view freely. A page loaded from the network cannot
// open local files.
//
// The page scrolls by dragging; content scrolled outside the view is hidden item by item
// (the view does not clip partly visible items).
class WebView : public Node {
  public:
    using UrlCallback = std::function<void(WebView* view, const std::string& url)>;
    using ShouldStartCallback = std::function<bool(WebView* view, const std::string& url)>;

    static WebView* create();
    WebView();
    ~WebView() override;
    bool init() override;

    void setOnShouldStartLoading(ShouldStartCallback cb) { shouldStart_ = std::move(cb); }
    void setOnDidFinishLoading(UrlCallback cb) { didFinish_ = std::move(cb); }
    void setOnDidFailLoading(UrlCallback cb) { didFail_ = std::move(cb); }
    void setOnJSCallback(UrlCallback cb) { jsCallback_ = std::move(cb); }
    // Navigations to "<scheme>:..." go to the JS callback instead of loading.
    void setJavascriptInterfaceScheme(const std::string& scheme);
    const std::string& getJavascriptInterfaceScheme() const { return jsScheme_; }

    // A file name resolved through FileUtils (or an absolute path).
    void loadFile(const std::string& name);
    // An absolute address (file, http, https, or a registered scheme).
    void loadURL(const std::string& url);
    // Shows markup directly; links resolve against baseURL.
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    void reload();
    bool canGoBack() const { return history_.size() > 1; }
    void goBack();

    // With fit on, a page is laid out one page pixel per design unit; off (the default) it is
    // laid out at the phone page width and enlarged by the page zoom.
    void setScalesPageToFit(bool fit);
    void setPageZoom(float zoom);
    float getPageZoom() const { return zoom_; }

    const std::string& getURL() const { return url_; }
    const WebPage& getPage() const { return page_; }
    bool isLoading() const { return pendingLoads_ > 0; }
    float getScrollY() const { return scrollY_; }
    float getMaxScrollY() const;
    void setScrollY(float y);
    // Taps the page at a point of the node's space, as a finger would.
    void tapAt(const Vec2& nodePoint);
    // The page point under a point of the node's space, and back.
    Vec2 pagePointAt(const Vec2& nodePoint) const;
    Vec2 nodePointAt(const Vec2& pagePoint) const;

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    // The page is drawn cut to the view's rectangle: a block half scrolled out of the view
    // shows only its inside half, as in a browser's window.
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity = 255, Color3B parentColor = Color3B::white()) override;

  private:
    void requestNavigation(const std::string& url, bool fromPage);
    void navigate(const std::string& url, bool fromPage, bool recordHistory);
    void showPage(const std::string& html, const std::string& url, bool recordHistory);
    void layoutPage(const std::string& html, const std::string& url);
    void relayout();
    Texture* pictureFor(const std::string& resolvedUrl);
    void fail(const std::string& url);
    void rebuild();
    void placeContent();
    float layoutWidth() const;

    ShouldStartCallback shouldStart_;
    UrlCallback didFinish_, didFail_, jsCallback_;
    std::string jsScheme_;
    std::string url_;
    std::string html_;
    std::vector<std::string> history_;
    std::unordered_set<std::string> requestedPictures_;
    static constexpr std::size_t kMaxPicturesPerPage = 32;
    WebPage page_;
    float zoom_ = 2;
    bool fitToView_ = false;
    float scrollY_ = 0;
    int pendingLoads_ = 0;
    std::uint64_t generation_ = 0;
    Node* content_ = nullptr;
    DrawNode* background_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    bool dragging_ = false;
    ui::ClipRenderer::Buffers clipBuffers_;  // kept from frame to frame
};

}  // namespace engine
