/*
 * Builds effect nodes up front, then lends them out and takes them back through seven stacks of
 * counted references. A pop removes the pool's reference and shows the node, so during the loan
 * its container keeps it alive; a push adds a reference again and hides it. Pushes do not look for
 * duplicates, so a popped node must come back exactly once, or two later pops would hand out the
 * same node.
 */
#include "game/play/PlayEffectPools.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"

using namespace engine;

namespace {

// Falls back to an empty sprite when the frame is not found, so callers can set blend modes and
// add the result without a null test.
Sprite* picture(const char* frame) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    return s ? s : Sprite::create();
}

// Hides the node even when there is no parent; it is then held by its pool alone.
void hang(Node* parent, Node* child, int z = 0) {
    child->setVisible(false);
    if (parent) parent->addChild(child, z);
}

// Works on the back of the vector, so no other entry moves. The raw pointer has to be read before
// `pop_back`, which destroys the reference.
template <class T>
T* popFrom(std::vector<RefPtr<T>>& pool) {
    if (pool.empty()) return nullptr;
    T* element = pool.back().get();  // still a child of its container, which keeps it
    pool.pop_back();
    element->setVisible(true);
    return element;
}

}  // namespace

// Appends to the pools, so a second call without `clear` between would add a second full set of
// nodes.
void PlayEffectPools::create(const Containers& c) {
    for (int i = 0; i < kEffectPoolSize; ++i) {
        Sprite* blur = picture("GameMainScene_ball1_normal.png");
        hang(c.balls, blur, 2);
        blurBalls_.emplace_back(blur);

        Sprite* message = picture("GameMainScene_messageAtReleaseBall_1.png");
        hang(c.addingPoints, message);
        messagesAtReleaseBall_.emplace_back(message);

        Sprite* h = picture("GameMainScene_subtractionBallEffect1.png");
        h->setBlendMode(BlendMode::Additive);
        hang(c.hexEffects, h);
        hexEffects_.emplace_back(h);

        Node* target = Node::create();
        Sprite* mark = picture("GameMainScene_specialWeaponTarget.png");
        mark->setBlendMode(BlendMode::Additive);
        // Tag 1 is how the push finds this inner mark again to stop its actions.
        target->addChild(mark, 0, 1);
        hang(c.specialWeaponTargets, target);
        specialWeaponTargets_.emplace_back(target);

        Node* coin = Node::create();
        coin->addChild(picture("GameMainScene_coin_onBall.png"), 0, 1);
        // Lets a fade set on the plain outer node reach the coin picture, which is its child.
        coin->setCascadeOpacityEnabled(true);
        hang(c.flyCoins, coin);
        flyCoins_.emplace_back(coin);

        // When the font text cannot be made the entry is skipped, so this pool can hold fewer than
        // 60 nodes, or none.
        if (ui::TextBMFont* text = ui::TextBMFont::create("+0", "white_yellow.fnt")) {
            hang(c.addingPoints, text);
            addingPointsTexts_.emplace_back(text);
        }
    }
    for (int i = 0; i < kBurstPoolSize; ++i) {
        Sprite* b = picture("GameMainScene_effect01_onBall.png");
        b->setBlendMode(BlendMode::Additive);
        hang(c.burstEffects, b);
        burstEffects_.emplace_back(b);
    }
}

// Drops only the pools' references. Nodes out on loan are not in these lists, and those hanging in
// a container remain its children.
void PlayEffectPools::clear() {
    blurBalls_.clear();
    messagesAtReleaseBall_.clear();
    hexEffects_.clear();
    burstEffects_.clear();
    specialWeaponTargets_.clear();
    flyCoins_.clear();
    addingPointsTexts_.clear();
}

Sprite* PlayEffectPools::popBlurBallIntoPool() {
    return popFrom(blurBalls_);
}
// Only visibility is put back; a picture, scale or opacity set during the loan stays until the
// next user changes it.
void PlayEffectPools::pushBlurBallIntoPool(Sprite* s) {
    if (!s) return;
    blurBalls_.emplace_back(s);
    s->setVisible(false);
}
Sprite* PlayEffectPools::popMessageAtReleaseBallIntoPool() {
    return popFrom(messagesAtReleaseBall_);
}
void PlayEffectPools::pushMessageAtReleaseBallIntoPool(Sprite* s) {
    if (!s) return;
    messagesAtReleaseBall_.emplace_back(s);
    s->setVisible(false);
}
Sprite* PlayEffectPools::popHexEffectIntoPool() {
    return popFrom(hexEffects_);
}
void PlayEffectPools::pushHexEffectIntoPool(Sprite* s) {
    if (!s) return;
    hexEffects_.emplace_back(s);
    s->setVisible(false);
    // A pop changes nothing but visibility, so a faded or scaled node would otherwise start its
    // next use in that state.
    s->setOpacity(255);
    s->setScale(1.0f);
}
Sprite* PlayEffectPools::popBurstEffectIntoPool() {
    return popFrom(burstEffects_);
}
void PlayEffectPools::pushBurstEffectIntoPool(Sprite* s) {
    if (!s) return;
    burstEffects_.emplace_back(s);
    s->setVisible(false);
    s->setOpacity(255);
    s->setScale(1.0f);
    s->setRotation(0);
}
Node* PlayEffectPools::popSpecialWeaponTargetIntoPool() {
    return popFrom(specialWeaponTargets_);
}
void PlayEffectPools::pushSpecialWeaponTargetIntoPool(Node* n) {
    if (!n) return;
    specialWeaponTargets_.emplace_back(n);
    n->setVisible(false);
    n->setOpacity(255);
    n->setScale(1.0f);
    if (Node* inner = n->getChildByTag(1)) {
        // Stopped before the rotation is reset, as an action still running would turn the mark
        // again.
        inner->stopAllActions();
        inner->setRotation(0);
    }
}
Node* PlayEffectPools::popFlyCoinIntoPool() {
    return popFrom(flyCoins_);
}
void PlayEffectPools::pushFlyCoinIntoPool(Node* n) {
    if (!n) return;
    flyCoins_.emplace_back(n);
    n->setVisible(false);
}
ui::TextBMFont* PlayEffectPools::popAddingPointsTextIntoPool() {
    return popFrom(addingPointsTexts_);
}
void PlayEffectPools::pushAddingPointsTextIntoPool(ui::TextBMFont* t) {
    if (!t) return;
    addingPointsTexts_.emplace_back(t);
    t->setVisible(false);
}
