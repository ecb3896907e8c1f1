/*
 * Shows one of the engine's media features on a dark backdrop: a web page, a video, or progress
 * timers with particles. Each kind is registered under its own start name and passed to init,
 * which makes the backdrop and a status line and then calls the matching build method. The status
 * line has to exist before that call, because the builders and the callbacks they install report
 * through it.
 */
#include "game/dev/MediaTestScene.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/WebUrl.h"
#include "engine/media/WebView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/dev/SceneRegistry.h"

namespace {

const SceneRegistration kWebView("webview", [] {
    return MediaTestScene::create(MediaTestScene::Kind::WebView);
});
const SceneRegistration kEffects("effects", [] {
    return MediaTestScene::create(MediaTestScene::Kind::Effects);
});
const SceneRegistration kVideo("video",
                               [] { return MediaTestScene::create(MediaTestScene::Kind::Video); });

}  // namespace

// A page that exercises headings, lists, inline styles, a picture and three sorts of link: the
// app's own scheme, a relative page and a web address. The picture and the help link are relative,
// so they depend on the base address given by buildWebView.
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

MediaTestScene* MediaTestScene::create(Kind kind) {
    return engine::createAutoreleased<MediaTestScene>(kind);
}

bool MediaTestScene::init(Kind kind) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    addChild(engine::LayerColor::create({40, 28, 18, 255}, size.width, size.height));
    status_ = engine::Label::createWithTTF("", "", 26);
    // The scene also works without a status line: a null label is not added, and setStatus ignores
    // the text.
    if (status_) {
        status_->setTextColor({255, 244, 214, 255});
        status_->setAnchorPoint({0.5f, 0.5f});
        status_->setPosition(origin.x + size.width / 2, origin.y + 60);
        // The high z-order keeps the text above the web view, the video and the effects, which are
        // added at 0 to 2.
        addChild(status_, 10);
    }
    // Effects is the fallback: any kind other than WebView and Video ends up there.
    if (kind == Kind::WebView)
        buildWebView();
    else if (kind == Kind::Video)
        buildVideo();
    else
        buildEffects();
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
    web_->setOnJSCallback([this](engine::WebView*, const std::string& url) {
        // The page fills the visible area, so it is hidden to leave the message on the plain
        // backdrop. Any address of the scheme does this, not just close.
        web_->setVisible(false);
        setStatus("ページからの合図: " + url);
    });
    web_->setOnDidFailLoading(
        [this](engine::WebView*, const std::string& url) { setStatus("読み込めません: " + url); });
    addChild(web_);
    // Relative pictures resolve beside the resource set's single pictures.
    std::string picture =
        engine::FileUtils::getInstance()->fullPathForFilename("defaultProfile.png");
    // When the picture is not found there is no folder to point to, and the bare file root stands
    // in so that the page still has a base address.
    std::string base = picture.empty() ? std::string("file:///") : engine::fileUrlForPath(picture);
    // Loading starts after the callbacks are set, so that a failure can reach the status line.
    web_->loadHTMLString(samplePage(), base);
}

void MediaTestScene::buildVideo() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    video_ = engine::VideoPlayer::create();
    // A square as wide as the screen, inside which the picture keeps its proportions: at a width
    // of 640, a 16:9 film is shown at 640 by 360.
    video_->setContentSize({size.width, size.width});
    video_->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    video_->setKeepAspectRatioEnabled(true);
    const char* override = std::getenv("QUORVEL_MEDIA_TEST_VIDEO");
    // A variable that is unset or set to nothing falls back to the opening movie.
    video_->setFileName(override && *override ? override : "OpeningMovie/OpeningMovie.mp4");
    video_->addEventListener([this](engine::VideoPlayer* player, engine::VideoPlayer::EventType e) {
        switch (e) {
            case engine::VideoPlayer::EventType::Playing:
                setStatus("再生中");
                break;
            case engine::VideoPlayer::EventType::Paused:
                setStatus("一時停止");
                break;
            case engine::VideoPlayer::EventType::Stopped:
                setStatus("停止");
                break;
            case engine::VideoPlayer::EventType::Completed:
                // Completed alone does not mean that the film was seen. If no frame was ever
                // shown, the status line says that the video cannot be opened.
                setStatus(player->getFramesShown() > 0 ? "再生終了" : "動画を開けません");
                break;
        }
    });
    addChild(video_);
    // Comes last, with the listener already in place, so the first Playing event is reported too.
    video_->play();
}

void MediaTestScene::buildEffects() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);
    // Adds a timer that fills from 0 to the given percentage in one second. It captures by
    // reference, which is fine only because it is used within this method.
    auto addTimer = [&](engine::ProgressTimer::Type type, engine::Vec2 at, float percent) {
        engine::Texture* tex = nullptr;
        // The file is looked up first, so the texture cache is not asked for a missing picture;
        // the timer is then simply left out.
        if (!engine::FileUtils::getInstance()->fullPathForFilename("defaultProfile.png").empty())
            tex = engine::TextureCache::getInstance()->addImage("defaultProfile.png");
        engine::Sprite* s = tex ? engine::Sprite::createWithTexture(tex) : nullptr;
        if (!s) return;
        engine::ProgressTimer* timer = engine::ProgressTimer::create(s);
        timer->setType(type);
        if (type == engine::ProgressTimer::Type::Bar) {
            // The midpoint on the left edge and a change rate along x only make the bar grow from
            // left to right at full height; at 60 percent the left 60 percent of the picture
            // shows.
            timer->setMidpoint({0, 0.5f});
            timer->setBarChangeRate({1, 0});
        }
        timer->setPosition(at);
        timer->setScale(1.5f);
        addChild(timer, 1);
        timer->runAction(engine::ProgressFromTo::create(1.0f, 0, percent));
    };
    addTimer(engine::ProgressTimer::Type::Radial, centre + engine::Vec2(-150, 200), 70);
    addTimer(engine::ProgressTimer::Type::Bar, centre + engine::Vec2(150, 200), 60);
    // If the effect cannot be created, the scene still shows the two timers.
    if (engine::ParticleSystem* burst = engine::ParticleSystem::create("StarBurst.plist")) {
        burst->setPosition(centre + engine::Vec2(0, -150));
        addChild(burst, 2);
        // Restarts the burst every second so that it can be watched again. The timer sits on the
        // burst itself, the same node that the callback captures.
        burst->schedule([burst](float) { burst->resetSystem(); }, 1.0f, "again");
    }
    setStatus("パーティクルと進行表示");
}
