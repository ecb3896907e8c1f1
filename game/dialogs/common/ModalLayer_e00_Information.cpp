#include "game/dialogs/common/ModalLayer_e00_Information.h"

#include "engine/actions/Actions.h"
#include "engine/media/WebView.h"
#include "game/app/GameConst.h"
#include "game/scenes/WebViewScene.h"

using namespace engine;

ModalLayer_e00_Information* ModalLayer_e00_Information::_instance = nullptr;
std::string ModalLayer_e00_Information::URL;

ModalLayer_e00_Information* ModalLayer_e00_Information::create() {
    return createAutoreleased<ModalLayer_e00_Information>();
}
ModalLayer_e00_Information* ModalLayer_e00_Information::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_e00_Information::~ModalLayer_e00_Information() {
    forget(_instance, this);
}

void ModalLayer_e00_Information::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
}

void ModalLayer_e00_Information::open(Node* parent, int zOrder) {
    if (isVisible()) return;
    ModalLayer_Base::open(parent, zOrder);
    // The frame's drop ends by waking the buttons; the page follows in the same frame. A close
    // before then stops the window's actions, and with them this one.
    if (Node* window = findUI("PageContainer/Window"))
        window->runAction(Sequence::create(DelayTime::create(kOpenDuration),
                                           CallFunc::create([this] { showPage(); })));
}

void ModalLayer_e00_Information::showPage() {
    Node* window = findUI("PageContainer/Window");
    if (!window) return;
    window->removeChildByName(kWebViewName);
    webView = WebView::create();
    if (!webView) return;
    webView->setName(kWebViewName);
    webView->setPosition(kWebViewX, kWebViewY);
    webView->setContentSize({kWebViewWidth, kWebViewHeight});
    webView->setScalesPageToFit(true);
    // The page's own close button closes the dialog; other commands mean nothing here.
    webView->setJavascriptInterfaceScheme(GameConst::URLScheme::javascriptFunction);
    webView->setOnJSCallback([this](WebView*, const std::string& url) {
        if (WebViewScene::commandOf(url) == "close") close();
    });
    window->addChild(webView);
    webView->loadURL(URL);
}

void ModalLayer_e00_Information::close() {
    // The page goes at once, whether or not the dialog shows.
    if (Node* window = findUI("PageContainer/Window")) window->removeChildByName(kWebViewName);
    webView = nullptr;
    if (!isVisible()) return;
    ModalLayer_Base::close();
    // After the frame's close-end step (same length, queued after it on the same node).
    if (Node* filter = findUI("BlackFilter")) {
        filter->runAction(
            Sequence::create(DelayTime::create(kCloseDuration), CallFunc::create([this] {
                                 if (closed_) closed_();
                             })));
    } else if (closed_) {
        closed_();
    }
}

void ModalLayer_e00_Information::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) close();
}
