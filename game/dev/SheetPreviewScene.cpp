/*
 * Loads the shared sheet, sorts its frame names and places one sprite per frame on a grid, then
 * sets the bee moving above them. All of the layout happens once in init(); afterwards only the
 * bee's timer does any work, keeping its own clock.
 */
#include "game/dev/SheetPreviewScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/dev/SceneRegistry.h"

namespace {

constexpr const char* kSheet = "Common.plist";
constexpr const char* kFlyer = "Common_bee.png";
const SceneRegistration kRegistration("sheet", [] { return SheetPreviewScene::create(); });

}  // namespace

SheetPreviewScene* SheetPreviewScene::create() {
    return engine::createAutoreleased<SheetPreviewScene>();
}

bool SheetPreviewScene::init() {
    if (!Scene::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    addChild(engine::LayerColor::create({255, 244, 214, 255}, visible.width, visible.height), -1);

    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kSheet);
    std::vector<std::string> names = frames->getSpriteFrameNamesFromFile(kSheet);
    std::sort(names.begin(), names.end());

    // A simple shelf layout: rows of pictures, each scaled down to fit its cell.
    const float margin = 20, cell = 140, gap = 10;
    // A row of n cells needs n * (cell + gap) - gap, hence the added gap: a width of 640 gives 610
    // / 150, so 4 columns. The floor of 1 keeps the modulo and division below from dividing by
    // zero.
    const int columns =
        std::max(1, static_cast<int>((visible.width - 2 * margin + gap) / (cell + gap)));
    int index = 0;
    for (const std::string& name : names) {
        if (name == kFlyer) continue;
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
        if (!s) continue;
        engine::Size size = s->getContentSize();
        // Pictures are shrunk but never enlarged: 280 x 70 gives min(1, 0.5, 2) = 0.5. The inner
        // max avoids dividing by a zero size.
        float scale =
            std::min({1.0f, cell / std::max(size.width, 1.0f), cell / std::max(size.height, 1.0f)});
        s->setScale(scale);
        int col = index % columns, row = index / columns;
        s->setPosition(origin.x + margin + cell / 2 + col * (cell + gap),
                       origin.y + visible.height - margin - cell / 2 - row * (cell + gap));
        addChild(s, 0, name);
        // Counted only for sprites really placed, so skipped names leave no hole in the grid.
        ++index;
    }

    if (engine::Sprite* bee = engine::Sprite::createWithSpriteFrameName(kFlyer)) {
        const engine::Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height * 0.3f};
        bee->setPosition(centre);
        addChild(bee, 10, "bee");
        auto t = std::make_shared<float>(0.0f);
        bee->schedule(
            [bee, centre, t](float dt) {
                *t += dt;
                const float a = *t * 1.5f;
                // Doubling the angle for y draws a figure of eight, one lap in 2π / 1.5, about 4.2
                // seconds.
                bee->setPosition(centre.x + 180 * std::cos(a), centre.y + 90 * std::sin(2 * a));
                bee->setRotation(15 * std::sin(a * 3));
                // x falls while sin(a) is positive, so the picture is mirrored on the leftward
                // half.
                bee->setFlippedX(std::sin(a) > 0);
            },
            "fly");
    }
    return true;
}
