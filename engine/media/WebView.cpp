/*
 * Shows an HTML page as scene nodes that can be scrolled and tapped. Loads are queued on the main
 * queue; the HTML they obtain goes through showPage() to layoutPage(), which fills page_, and
 * rebuild(), which turns page_ into children of content_. placeContent() then moves content_ to
 * the scroll position and hides what is out of view. Pictures from the network arrive later and
 * cause another layout. generation_ is raised as loads start, so that late answers to older ones
 * can be recognised.
 */
#include "engine/media/WebView.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_map>

#include "engine/core/MainQueue.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/director/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/media/WebUrl.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/OutsidePicture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelGlyphCache.h"
#include "engine/scene/LabelTextLayout.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A finger that moves further than this (design units) scrolls instead of tapping.
constexpr float kTapSlop = 12;
// Layout width of a page at zoom 1 is the view's width divided by the zoom.
constexpr float kBaseFontSize = 16;

// Text widths from the game's font, so that the layout breaks lines where the labels will.
class GlyphMeasurer : public WebTextMeasurer {
  public:
    explicit GlyphMeasurer(float zoom) : zoom_(zoom) {}
    // The face is picked at its on-screen pixel size, so advances come in those pixels; dividing
    // by the pixel scale and the zoom gives page pixels. With font size 16, zoom 2 and pixel scale
    // 2 the face is 64 pixels, and a run of 128 pixels measures 32.
    float measure(std::string_view utf8, float fontSize, bool bold) const override {
        GlyphFace* face = faceFor(fontSize);
        if (!face) return WebTextMeasurer::measure(utf8, fontSize, bold);
        const float ps = LabelGlyphCache::getInstance().pixelScale();
        float w = 0;
        char32_t prev = 0;
        for (char32_t c : decodeUtf8(utf8)) {
            if (prev) w += face->kerning(prev, c);
            w += face->glyph(c).advance;
            prev = c;
        }
        // Bold text gets a one-unit outline, which overhangs the advance without moving it.
        return w / ps / zoom_;
    }
    float lineHeight(float fontSize) const override {
        GlyphFace* face = faceFor(fontSize);
        if (!face) return WebTextMeasurer::lineHeight(fontSize);
        return face->lineHeight() / LabelGlyphCache::getInstance().pixelScale() / zoom_ * 1.15f;
    }

  private:
    GlyphFace* faceFor(float fontSize) const {
        auto& cache = LabelGlyphCache::getInstance();
        const int px =
            std::max(1, static_cast<int>(std::lround(fontSize * zoom_ * cache.pixelScale())));
        return cache.face("", px, 0);
    }
    float zoom_;
};

Color4F toColor4F(Color4B c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The size is tested before each 16384-byte read, so out may exceed kMaxWebPageBytes by up to one
// buffer; the exact cut is left to layoutWebPage().
bool readFileBounded(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char buf[16384];
    while (in && out.size() <= kMaxWebPageBytes) {
        in.read(buf, sizeof buf);
        out.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets eof and fail, not bad, so a short or empty file counts as read.
    return !in.bad();
}

void drawRoundedRect(DrawNode* d, const Rect& r, float radius, Color4F color) {
    radius = std::min({radius, r.size.width * 0.5f, r.size.height * 0.5f});
    if (radius <= 0.5f) {
        d->drawSolidRect(r.origin, {r.maxX(), r.maxY()}, color);
        return;
    }
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{r.maxX() - radius, r.maxY() - radius},
                             {r.minX() + radius, r.maxY() - radius},
                             {r.minX() + radius, r.minY() + radius},
                             {r.maxX() - radius, r.minY() + radius}};
    // Each corner is a quarter circle of 7 points in 15-degree steps, 28 points in all. Going
    // counterclockwise from the top right corner keeps them in outline order, as one polygon
    // needs.
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k <= 6; ++k) {
            float a = degreesToRadians(90.0f * static_cast<float>(corner) +
                                       15.0f * static_cast<float>(k));
            pts.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    d->drawPolygon(pts.data(), static_cast<int>(pts.size()), color, 0, color);
}

}  // namespace

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

WebView::WebView() = default;

WebView::~WebView() {
    if (listener_) listener_->release();
}

bool WebView::init() {
    setAnchorPoint({0.5f, 0.5f});
    background_ = DrawNode::create();
    addChild(background_, -1);
    auto* content = Node::create();
    content_ = content;
    addChild(content_, 0);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    // Returning false leaves the touch to other listeners; a claimed one is swallowed. Clearing
    // dragging_ makes each touch start as a possible tap.
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!isVisible()) return false;
        Vec2 p = convertToNodeSpace(t->getLocation());
        const Size s = getContentSize();
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        dragging_ = false;
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        // The distance is measured from where the finger went down, and the flag stays set until
        // the touch ends, so a drag that comes back to its start isn't taken for a tap.
        if (!dragging_ && t->getLocation().distance(t->getStartLocation()) > kTapSlop)
            dragging_ = true;
        if (dragging_) {
            Vec2 now = convertToNodeSpace(t->getLocation());
            Vec2 before = convertToNodeSpace(t->getPreviousLocation());
            // Dragging up shows what is further down the page.
            setScrollY(scrollY_ + (now.y - before.y));
        }
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        if (!dragging_) tapAt(convertToNodeSpace(t->getLocation()));
        dragging_ = false;
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { dragging_ = false; };
    return true;
}

void WebView::onEnter() {
    Node::onEnter();
    // A clone is registered for each stay in the scene and onExit() removes it, so listener_
    // itself is never registered and can serve again at the next onEnter().
    if (auto* d = Director::getInstance()->getEventDispatcher())
        d->addListenerWithSceneGraphPriority(listener_->clone(), this);
}

void WebView::onExit() {
    if (auto* d = Director::getInstance()->getEventDispatcher()) d->removeListenersForTarget(this);
    Node::onExit();
}

void WebView::visit(Renderer& renderer, const AffineTransform& parentTransform,
                    std::uint8_t parentOpacity, Color3B parentColor) {
    const AffineTransform toWorld = parentTransform * getNodeToParentTransform();
    ui::ClipRenderer clipped(renderer, ui::ClipRenderer::worldRect(toWorld, getContentSize()),
                             clipBuffers_);
    Node::visit(clipped, parentTransform, parentOpacity, parentColor);
}

// Stored in lower case because navigate() compares it with webUrlScheme(), which returns lower
// case. An empty scheme turns the interface off.
void WebView::setJavascriptInterfaceScheme(const std::string& scheme) {
    std::string s;
    for (char c : scheme) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    jsScheme_ = s;
}

void WebView::setScalesPageToFit(bool fit) {
    fitToView_ = fit;
    if (!html_.empty()) relayout();
}

// The zoom stays within 0.25 to 8, which also keeps the divisions by it valid; NaN or infinity
// gives 2. While fitToView_ is set the value is only stored, and the page is laid out at zoom 1.
void WebView::setPageZoom(float zoom) {
    zoom_ = std::isfinite(zoom) ? std::clamp(zoom, 0.25f, 8.0f) : 2.0f;
    if (!html_.empty()) relayout();
}

// At zoom 2 a view 640 wide lays the page out 320 wide, and rebuild() scales it up again. The
// minimum of 1 covers a view with no size yet.
float WebView::layoutWidth() const {
    const float z = fitToView_ ? 1.0f : zoom_;
    return std::max(1.0f, getContentSize().width / z);
}

void WebView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) {
        background_->clear();
        background_->drawSolidRect({0, 0}, {size.width, size.height}, toColor4F(page_.background));
    }
    if (!html_.empty()) relayout();
}

void WebView::loadFile(const std::string& name) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    if (full.empty()) {
        // Reported like any failed load, on the next tick.
        ++pendingLoads_;
        RefPtr<WebView> self(this);
        MainQueue::instance().post([self, name] {
            --self->pendingLoads_;
            self->fail(name);
        });
        return;
    }
    requestNavigation(fileUrlForPath(full), false);
}

void WebView::loadURL(const std::string& url) {
    requestNavigation(url, false);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    ++pendingLoads_;
    RefPtr<WebView> self(this);
    // Raising the number at the call makes HTTP answers still on their way stale at once; the
    // queued task likewise gives up if another load has raised it since.
    const std::uint64_t gen = ++generation_;
    MainQueue::instance().post([self, html, baseURL, gen] {
        --self->pendingLoads_;
        if (gen != self->generation_) return;
        self->showPage(html, baseURL, true);
    });
}

void WebView::reload() {
    if (!url_.empty()) {
        ++pendingLoads_;
        RefPtr<WebView> self(this);
        std::string url = url_;
        MainQueue::instance().post([self, url] {
            --self->pendingLoads_;
            self->navigate(url, false, false);
        });
    }
}

// The last entry stands for the page being left. With A, B, C this drops C and takes B out too,
// because showPage() appends B again once it is loaded. Two entries are needed, which canGoBack()
// has to ensure.
void WebView::goBack() {
    if (!canGoBack()) return;
    history_.pop_back();
    std::string url = history_.back();
    history_.pop_back();
    requestNavigation(url, false);
}

// Queued instead of run directly, so the callbacks and the rebuilding of the node tree don't
// happen inside the caller, such as the touch handler behind tapAt().
void WebView::requestNavigation(const std::string& url, bool fromPage) {
    ++pendingLoads_;
    RefPtr<WebView> self(this);
    MainQueue::instance().post([self, url, fromPage] {
        --self->pendingLoads_;
        self->navigate(url, fromPage, true);
    });
}

void WebView::navigate(const std::string& url, bool fromPage, bool recordHistory) {
    const std::string scheme = webUrlScheme(url);
    // Script addresses and refused navigations return before generation_ is raised, so they don't
    // cancel a load already under way.
    if (!jsScheme_.empty() && scheme == jsScheme_) {
        if (jsCallback_) jsCallback_(this, url);
        return;
    }
    if (shouldStart_ && !shouldStart_(this, url)) return;
    const std::uint64_t gen = ++generation_;
    if (scheme == "file") {
        // What a network page links to stays on the network.
        const std::string current = webUrlScheme(url_);
        // url_ is still the page being left. Only links are held back: loadFile(), loadURL(),
        // reload() and goBack() pass fromPage as false and can go from a network page to a local
        // file.
        if (fromPage && (current == "http" || current == "https")) {
            fail(url);
            return;
        }
        std::string html;
        const WebUrl parsed = WebUrl::parse(url);
        // Only this machine's files: "file:///path" or "file://localhost/path".
        const bool local = parsed.authority.empty() || parsed.authority == "localhost";
        const std::string path = local ? parsed.filePath() : std::string();
        if (path.empty() || !readFileBounded(path, html)) {
            fail(url);
            return;
        }
        showPage(html, url, recordHistory);
        return;
    }
    if (scheme == "http" || scheme == "https") {
        RefPtr<HttpRequest> req = HttpRequest::create();
        req->setRequestType(HttpRequest::Type::Get);
        req->setUrl(url);
        // Public pages move; a plain GET with no credentials may follow them.
        req->setFollowRedirects(true);
        RefPtr<WebView> self(this);
        ++pendingLoads_;
        req->setResponseCallback([self, url, gen, recordHistory](HttpClient*, HttpResponse* res) {
            // Counted down before any early return, so that stale and failed answers balance the
            // increment too.
            --self->pendingLoads_;
            if (gen != self->generation_) return;  // a later navigation took over
            if (!res || !res->isSucceed() || res->getResponseCode() < 200 ||
                res->getResponseCode() >= 300) {
                self->fail(url);
                return;
            }
            self->showPage(res->getResponseDataString(), url, recordHistory);
        });
        HttpClient::getInstance()->send(req.get());
        return;
    }
    fail(url);
}

void WebView::fail(const std::string& url) {
    if (didFail_) didFail_(this, url);
}

// Asked for a size during layout and again by rebuild() for drawing. Null means the picture isn't
// there, perhaps only not yet; once downloaded it is cached under its resolved address, where the
// next layout finds it.
Texture* WebView::pictureFor(const std::string& resolved) {
    const std::string scheme = webUrlScheme(resolved);
    const std::string page = webUrlScheme(url_);
    TextureCache* cache = TextureCache::getInstance();
    if (scheme == "file") {
        const WebUrl u = WebUrl::parse(resolved);
        if (page == "http" || page == "https" ||
            !(u.authority.empty() || u.authority == "localhost"))
            return nullptr;
        const std::string path = u.filePath();
        return path.empty() ? nullptr : cache->addImage(path);
    }
    if (scheme != "http" && scheme != "https") return nullptr;
    if (Texture* t = cache->getTextureForKey(resolved)) return t;
    // Fetched once per address; the page is laid out again when a picture arrives.
    if (requestedPictures_.size() >= kMaxPicturesPerPage ||
        !requestedPictures_.insert(resolved).second)
        return nullptr;
    RefPtr<HttpRequest> req = HttpRequest::create();
    req->setRequestType(HttpRequest::Type::Get);
    req->setUrl(resolved);
    req->setFollowRedirects(true);
    RefPtr<WebView> self(this);
    const std::uint64_t gen = generation_;
    ++pendingLoads_;
    req->setResponseCallback([self, resolved, gen](HttpClient*, HttpResponse* res) {
        --self->pendingLoads_;
        if (!res || !res->isSucceed() || res->getResponseCode() < 200 ||
            res->getResponseCode() >= 300)
            return;
        const auto& body = res->getResponseData();
        DecodedImage img = decodeOutsidePicture(reinterpret_cast<const std::uint8_t*>(body.data()),
                                                body.size(), kMaxWebPictureSide);
        if (!img.valid()) return;
        TextureCache::getInstance()->addImage(resolved, img.width, img.height, img.rgba.data());
        // If another load has started meanwhile, the picture is still cached but triggers no
        // layout.
        if (gen == self->generation_) self->relayout();
    });
    HttpClient::getInstance()->send(req.get());
    return nullptr;
}

void WebView::layoutPage(const std::string& html, const std::string& url) {
    const float zoom = fitToView_ ? 1.0f : zoom_;
    // Both members must be set before layoutWebPage() runs, because the size callback and
    // pictureFor() read url_. relayout() passes html_ and url_ themselves, so these can be
    // self-assignments, which std::string allows.
    html_ = html;
    url_ = url;
    GlyphMeasurer measurer(zoom);
    WebLayoutOptions opt;
    opt.width = layoutWidth();
    opt.baseFontSize = kBaseFontSize;
    opt.measurer = &measurer;
    opt.imageSize = [&](const std::string& src) -> std::optional<Size> {
        Texture* tex = pictureFor(resolveWebUrl(url_, src));
        if (!tex) return std::nullopt;
        // Converted to page pixels: at zoom 2 a texture 200 pixels wide is 100 wide in the layout,
        // and rebuild() scales that back to 200.
        return Size(static_cast<float>(tex->pixelWidth()) / zoom,
                    static_cast<float>(tex->pixelHeight()) / zoom);
    };
    page_ = layoutWebPage(html, opt);
    rebuild();
}

void WebView::relayout() {
    const float scroll = scrollY_;
    layoutPage(html_, url_);
    // The page may have become shorter, and setScrollY() limits the old position to it. The
    // position is in view units, so the same value at another zoom is a different place in the
    // page.
    setScrollY(scroll);
}

void WebView::showPage(const std::string& html, const std::string& url, bool recordHistory) {
    // Has to come before layoutPage(), which overwrites url_ and starts requests that the set must
    // record.
    if (url != url_) requestedPictures_.clear();
    scrollY_ = 0;
    layoutPage(html, url);
    if (recordHistory && (history_.empty() || history_.back() != url)) history_.push_back(url);
    if (history_.size() > 64) history_.erase(history_.begin());
    if (didFinish_) didFinish_(this, url);
}

void WebView::rebuild() {
    const float zoom = fitToView_ ? 1.0f : zoom_;
    const Size view = getContentSize();
    background_->clear();
    background_->drawSolidRect({0, 0}, {view.width, view.height}, toColor4F(page_.background));
    content_->removeAllChildren();
    DrawNode* boxes = DrawNode::create();
    content_->addChild(boxes, 0);
    const float pageH = page_.height * zoom;
    // Page y grows downwards and node y upwards, so the rect's bottom edge becomes its origin. On
    // a page 1000 high at zoom 2, a rect at y 100 with height 20 gets y 2000 - 240 = 1760 and
    // height 40.
    auto toContent = [&](const Rect& r) {
        return Rect(r.minX() * zoom, pageH - r.maxY() * zoom, r.size.width * zoom,
                    r.size.height * zoom);
    };
    int order = 1;
    for (const WebDisplayItem& it : page_.items) {
        const Rect r = toContent(it.rect);
        switch (it.kind) {
            case WebDisplayItem::Kind::Box: {
                // Boxes drawn after text must cover it, so each later box gets its own layer
                // only when something was placed since the shared one.
                if (order == 1) {
                    drawRoundedRect(boxes, r, it.cornerRadius * zoom, toColor4F(it.color));
                    break;
                }
                DrawNode* d = DrawNode::create();
                // placeContent() decides from this position and size whether to hide the node, so
                // the shape itself is drawn from (0, 0).
                d->setPosition(r.origin);
                d->setContentSize(r.size);
                drawRoundedRect(d, Rect(0, 0, r.size.width, r.size.height), it.cornerRadius * zoom,
                                toColor4F(it.color));
                content_->addChild(d, order++);
                break;
            }
            case WebDisplayItem::Kind::Text: {
                Label* label = Label::createWithTTF(it.text, "", it.fontSize * zoom);
                if (!label) break;
                label->setTextColor(it.color);
                if (it.bold) label->enableOutline(it.color, 1);
                label->setAnchorPoint({0, 0});
                const Size ls = label->getContentSize();
                label->setPosition(r.minX(), r.minY() + (r.size.height - ls.height) * 0.5f);
                content_->addChild(label, order++);
                if (it.underline) {
                    DrawNode* u = DrawNode::create();
                    const float y =
                        r.minY() + (r.size.height - ls.height) * 0.5f + ls.height * 0.12f;
                    const Size us(std::min(ls.width, r.size.width), std::max(1.0f, zoom));
                    u->setPosition(r.minX(), y);
                    u->setContentSize(us);
                    u->drawSolidRect({0, 0}, {us.width, us.height}, toColor4F(it.color));
                    content_->addChild(u, order++);
                }
                break;
            }
            case WebDisplayItem::Kind::Image: {
                Texture* tex = pictureFor(resolveWebUrl(url_, it.text));
                if (!tex) {
                    // A missing picture keeps its place as a light frame.
                    DrawNode* d = DrawNode::create();
                    d->setPosition(r.origin);
                    d->setContentSize(r.size);
                    d->drawSolidRect({0, 0}, {r.size.width, r.size.height},
                                     {0.85f, 0.85f, 0.85f, 1});
                    content_->addChild(d, order++);
                    break;
                }
                Sprite* s = Sprite::createWithTexture(tex);
                if (!s) break;
                s->setAnchorPoint({0, 0});
                s->setPosition(r.origin);
                const Size cs = s->getContentSize();
                // Stretches the picture to the laid-out rect, whatever its own proportions; the
                // test avoids dividing by zero.
                if (cs.width > 0 && cs.height > 0)
                    s->setScale(r.size.width / cs.width, r.size.height / cs.height);
                content_->addChild(s, order++);
                break;
            }
        }
    }
    placeContent();
}

float WebView::getMaxScrollY() const {
    const float zoom = fitToView_ ? 1.0f : zoom_;
    // A page 1000 high at zoom 2 in a view 600 high scrolls by up to 1400; one shorter than the
    // view can't scroll.
    return std::max(0.0f, page_.height * zoom - getContentSize().height);
}

void WebView::setScrollY(float y) {
    scrollY_ = std::clamp(std::isfinite(y) ? y : 0.0f, 0.0f, getMaxScrollY());
    placeContent();
}

void WebView::placeContent() {
    if (!content_) return;
    const float zoom = fitToView_ ? 1.0f : zoom_;
    const float viewH = getContentSize().height;
    // At scroll 0 the top of the page meets the top of the view. With a view 600 high and a scaled
    // page 2000 high, y is -1400; at the full scroll of 1400 it reaches 0 and shows the page's
    // end.
    const float y = viewH - page_.height * zoom + scrollY_;
    content_->setPosition(0, y);
    // Items wholly outside the view are not drawn.
    const Rect view(0, -y, getContentSize().width, viewH);
    for (Node* child : content_->getChildren()) {
        // The shared box layer has order 0 and gets no size in rebuild(), so the test below could
        // hide all its boxes at once. Other items start at order 1.
        if (dynamic_cast<DrawNode*>(child) && child->getLocalZOrder() == 0) continue;
        Rect box = child->getBoundingBox();
        child->setVisible(box.intersects(view));
    }
}

// Inverse of nodePointAt(). With a view 600 high, scroll 100 and zoom 2, node y 500 gives (600 -
// 500 + 100) / 2 = 100, and page y 100 gives 500 back.
Vec2 WebView::pagePointAt(const Vec2& p) const {
    const float zoom = fitToView_ ? 1.0f : zoom_;
    return {p.x / zoom, (getContentSize().height - p.y + scrollY_) / zoom};
}

Vec2 WebView::nodePointAt(const Vec2& page) const {
    const float zoom = fitToView_ ? 1.0f : zoom_;
    return {page.x * zoom, getContentSize().height - page.y * zoom + scrollY_};
}

void WebView::tapAt(const Vec2& nodePoint) {
    const int link = page_.linkAt(pagePointAt(nodePoint));
    if (link < 0) return;
    const std::string& href = page_.links[static_cast<std::size_t>(link)].href;
    if (href.empty()) return;
    // Passing true marks the navigation as coming from the page, which navigate() needs to refuse
    // local files to network pages.
    requestNavigation(resolveWebUrl(url_, href), true);
}

}  // namespace engine
