/*
 * Loads the test layout, then fills in by code what it leaves open: the button's reaction, the
 * rows of the list and the switch. Each control is looked up by its path and skipped when absent,
 * so a changed layout loses that control but still shows the others. The switch's pictures are
 * computed pixel by pixel and kept in the texture cache under fixed keys, so a second visit to the
 * scene can reuse them.
 */
#include "game/dev/WidgetGalleryScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/dev/SceneRegistry.h"

namespace {

const SceneRegistration kRegistration("widgets", [] { return WidgetGalleryScene::create(); });

constexpr const char* kLayout = "Test/Widgets.csb";

// The switch's pictures are drawn here (a pill, a pill outline, a knob), so the test screen
// needs no art of its own. Pixels are made at the content scale, so they stay sharp in L.
engine::Sprite* pillSprite(const std::string& key, float w, float h, engine::Color4B fill,
                           engine::Color4B edge, float edgeWidth, bool circle) {
    engine::Director* director = engine::Director::getInstance();
    // Falls back to 1 so that an unset content scale does not give a picture of no size.
    const float scale =
        director->getContentScaleFactor() > 0 ? director->getContentScaleFactor() : 1.0f;
    const int pw = static_cast<int>(std::lround(w * scale)),
              ph = static_cast<int>(std::lround(h * scale));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The key alone decides whether a picture is reused. Size, colours and edge are not part of
    // it, so a different drawing needs a different key.
    engine::Texture* tex = cache->getTextureForKey(key);
    if (!tex) {
        // Starts fully transparent; pixels outside the shape are skipped below and stay that way.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(pw) * ph * 4, 0);
        const float r = ph * 0.5f;
        const float e = edgeWidth * scale;
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                // Distance from the pill's spine (or the circle's centre), for a soft edge.
                float cx = circle ? pw * 0.5f : std::clamp(x + 0.5f, r, pw - r);
                // For 120 x 48 at scale 1 the spine runs from x = 24 to 96, so d is the distance
                // to the nearest point of it. The clamp needs a picture at least as wide as it is
                // high.
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - r);
                // Coverage falls from 1 to 0 over the last pixel: with r = 24, d = 23.5 gives 0.5.
                float inside = std::clamp(r - d, 0.0f, 1.0f);
                if (inside <= 0) continue;
                // With r = 24 and an edge of 3, everything farther out than 21 takes the edge
                // colour.
                bool onEdge = d > r - e;
                engine::Color4B c = onEdge ? edge : fill;
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * pw + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                // Only alpha carries the softening; the colour bytes are stored unmultiplied.
                p[3] = static_cast<std::uint8_t>(c.a * inside);
            }
        }
        tex = cache->addImage(key, pw, ph, px.data());
    }
    if (!tex) return nullptr;
    engine::Sprite* s = engine::Sprite::createWithTexture(tex);
    return s;
}

// Builds one 440 x 56 row. The name is anchored at its left end and the score at its right, so
// names of any length start at x = 70 and scores end at x = 425. A label that cannot be created is
// left out.
engine::ui::Widget* makeRow(int rank, const std::string& name, const std::string& score) {
    auto* row = engine::ui::Layout::create();
    row->setContentSize({440, 56});
    row->setBackGroundColor(rank % 2 ? engine::Color4B{255, 230, 170, 255}
                                     : engine::Color4B{255, 244, 214, 255});
    if (auto* r = engine::ui::TextBMFont::create(std::to_string(rank), "white_yellow.fnt")) {
        r->setPosition(34, 28);
        r->setName("UserRank");
        row->addChild(r);
    }
    if (auto* n = engine::ui::Text::create(name, "", 24)) {
        n->setAnchorPoint({0, 0.5f});
        n->setPosition(70, 28);
        n->setTextColor({147, 107, 68, 255});
        n->setName("UserName");
        row->addChild(n);
    }
    if (auto* s = engine::ui::Text::create(score, "", 24)) {
        s->setAnchorPoint({1, 0.5f});
        s->setPosition(425, 28);
        s->setTextColor({200, 120, 20, 255});
        s->setName("UserScore");
        row->addChild(s);
    }
    return row;
}

}  // namespace

WidgetGalleryScene* WidgetGalleryScene::create() {
    return engine::createAutoreleased<WidgetGalleryScene>();
}

bool WidgetGalleryScene::init() {
    if (!Scene::init()) return false;
    engine::Node* root = engine::LayoutLoader::createNode(kLayout);
    if (!root) return false;
    addChild(root);
    // On tall screens the design area sits in the middle, as every screen of the game does.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    // The design area is 1.5 times as high as wide: 640 x 1136 leaves 1136 - 960 = 176, so the
    // root rises by 88. Wider screens give a negative value and are left alone.
    const double lift = (win.height - 1.5 * win.width) * 0.5;
    if (lift > 0) root->setPositionY(static_cast<float>(lift));

    using engine::findNodeByPath;
    if (auto* ok = findNodeByPath<engine::ui::Button>(root, "Controls/OKButton")) {
        ok->setPressedActionEnabled(true);
        auto* text = findNodeByPath<engine::ui::Text>(root, "Greeting");
        // The text is captured as found, possibly null, and is tested when the touch ends.
        ok->addTouchEventListener([text](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::Ended && text) text->setString("おしたね！");
        });
    }
    if (auto* list = findNodeByPath<engine::ui::ListView>(root, "Controls/ListView")) {
        const char* names[] = {"くまのすけ", "はちみつ姫", "ミツバチ先生", "Honey Bear",
                               "こぐま",     "あめいろ",   "Quorvel"};
        int score = 2480000;
        for (int i = 0; i < 7; ++i) {
            char text[32];
            // The lower groups are padded to three digits: 2480000 becomes "2,480,000". After six
            // steps down the last row is 1199258, so the millions group is never 0.
            std::snprintf(text, sizeof text, "%d,%03d,%03d", score / 1000000, score / 1000 % 1000,
                          score % 1000);
            list->pushBackCustomItem(makeRow(i + 1, names[i], text));
            score -= 213457;
        }
    }
    if (engine::Node* place = findNodeByPath(root, "Controls/SwitchPlace")) {
        const engine::Color4B brown{147, 107, 68, 255};
        auto* sw = engine::ui::ControlSwitch::create(
            pillSprite("gallery:switch_mask", 120, 48, {0, 0, 0, 0}, brown, 3, false),
            pillSprite("gallery:switch_on", 120, 48, {120, 200, 110, 255}, brown, 3, false),
            pillSprite("gallery:switch_off", 120, 48, {200, 195, 185, 255}, brown, 3, false),
            pillSprite("gallery:switch_thumb", 48, 48, {255, 255, 255, 255}, brown, 3, true));
        if (sw) {
            // The placeholder's position is relative to its parent, so the switch must be added to
            // that same parent to land on it.
            sw->setPosition(place->getPosition());
            sw->setName("Switch");
            place->getParent()->addChild(sw, 100);
        }
    }
    // The layout's animation is optional; without a timeline the scene still succeeds.
    if (engine::LayoutTimeline* timeline = engine::LayoutLoader::createTimeline(kLayout)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0);
    }
    return true;
}
