/*
 * Registers two small scenes, "webview" and "video", for trying the engine's media widgets by eye.
 * Both are the same class: init lays down a background and a status line, then builds the one
 * widget its Kind asks for. The widget's callbacks report back by writing to the status line, so
 * what happened can be read on the screen.
 */
#include "game/scenes/MediaTestScene.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/WebUrl.h"
#include "engine/media/WebView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/app/SceneRegistry.h"

namespace {

// Registered during static initialisation; the scene itself is made only when the lambda is
// called.
const SceneRegistration kWebView("webview", [] { return MediaTestScene::create(MediaTestScene::Kind::WebView); });
const SceneRegistration kVideo("video", [] { return MediaTestScene::create(MediaTestScene::Kind::Video); });

}  // namespace

// A page that covers styled headings, both kinds of list, a relative picture and several links.
// The close link uses the scheme that buildWebView registers, so the two have to change together.
const char* MediaTestScene::samplePage() {
    return R"(<html><head><title>ウェブビューの確認</title></head>
<body style="background-color:#FFF4D6; color:#5A3E22">
<h1 style="text-align:center; color:#F5A623">はちみつ通信</h1>
<p>いつも<b>クオーベル</b>で遊んでいただき、ありがとうございます。今週のお知らせをお届けします。</p>
<h2>今週のトピック</h2>
<ul>
  <li>ランキングの集計は毎週月曜日の朝です。</li>
  <li>ライフは15分ごとに1つ回復します。</li>
  <li>レアハニーで数字を下げて、大きなチェーンを狙いましょう！</li>
</ul>
<h3>ごほうび</h3>
<ol><li>1位：ジュエル10個</li><li>2位：コイン3,000枚</li></ol>
<p align="center"><img src="defaultProfile.png" width="96"></p>
<p style="text-align:center"><a class="button" href="quorvelwebevent://close" style="background:#F5A623">閉じる</a></p>
<p style="text-align:center"><a href="help.html">ヘルプを見る</a> ・ <a href="https://example.invalid/">公式サイト</a></p>
<hr>
<p style="font-size:12px; color:#8A7A66">※ このページは確認用のサンプルです。</p>
</body></html>)";
}

MediaTestScene* MediaTestScene::create(Kind kind) { return engine::createAutoreleased<MediaTestScene>(kind); }

bool MediaTestScene::init(Kind kind) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    addChild(engine::LayerColor::create({40, 28, 18, 255}, size.width, size.height));
    status_ = engine::Label::createWithTTF("", "", 26);
    // The scene also works without its label: init skips the set-up and setStatus then drops its
    // text.
    if (status_) {
        status_->setTextColor({255, 244, 214, 255});
        status_->setAnchorPoint({0.5f, 0.5f});
        status_->setPosition(origin.x + size.width / 2, origin.y + 60);
        // Order 10 keeps the line above the media widget, which is added later without an order of
        // its own.
        addChild(status_, 10);
    }
    if (kind == Kind::WebView) buildWebView();
    else buildVideo();
    return true;
}

void MediaTestScene::setStatus(const std::string& text) {
    if (status_) status_->setString(text);
}

void MediaTestScene::buildWebView() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    web_ = engine::WebView::create();
    web_->setContentSize(size);
    web_->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    web_->setJavascriptInterfaceScheme("quorvelwebevent");
    // A little under the phone zoom so that the whole sample fits one screen.
    web_->setPageZoom(1.6f);
    // A link with the registered scheme arrives here: the page is hidden and its address shown in
    // the status line. Both callbacks are set before loadHTMLString so that an early event is not
    // missed.
    web_->setOnJSCallback([this](engine::WebView*, const std::string& url) {
        web_->setVisible(false);
        setStatus("ページからの合図: " + url);
    });
    web_->setOnDidFailLoading([this](engine::WebView*, const std::string& url) { setStatus("読み込めません: " + url); });
    addChild(web_);
    // Relative pictures resolve beside the resource set's single pictures.
    std::string picture = engine::FileUtils::getInstance()->fullPathForFilename("defaultProfile.png");
    // The base is the picture's own file URL, not its folder. Relative names replace the last part
    // of a base URL, so with a base ending in "media/defaultProfile.png" the name "help.html"
    // resolves to "media/help.html". If the picture is not found, a bare file base lets the page
    // load all the same.
    std::string base = picture.empty() ? std::string("file:///") : engine::fileUrlForPath(picture);
    web_->loadHTMLString(samplePage(), base);
}

void MediaTestScene::buildVideo() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    video_ = engine::VideoPlayer::create();
    // A square as wide as the screen; with the aspect ratio kept, a film of another shape is not
    // stretched to fill it.
    video_->setContentSize({size.width, size.width});
    video_->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    video_->setKeepAspectRatioEnabled(true);
    // The environment variable names another film to try. Unset and empty both fall back to the
    // opening movie.
    const char* override = std::getenv("QUORVEL_MEDIA_TEST_VIDEO");
    video_->setFileName(override && *override ? override : "OpeningMovie/OpeningMovie.mp4");
    // Attached before play, so that the first Playing event reaches the status line.
    video_->addEventListener([this](engine::VideoPlayer* player, engine::VideoPlayer::EventType e) {
        switch (e) {
            case engine::VideoPlayer::EventType::Playing: setStatus("再生中"); break;
            case engine::VideoPlayer::EventType::Paused: setStatus("一時停止"); break;
            case engine::VideoPlayer::EventType::Stopped: setStatus("停止"); break;
            case engine::VideoPlayer::EventType::Completed:
                // Completed can also arrive without a picture having been shown. The frame count
                // tells the two apart: above 0 the film ran to its end, at 0 the line says it
                // could not be opened.
                setStatus(player->getFramesShown() > 0 ? "再生終了" : "動画を開けません");
                break;
        }
    });
    addChild(video_);
    video_->play();
}
