/*
 * Shows one ball of the jar as a sprite driven by a Box2D body, together with an afterimage and a
 * glow that follow it. initWithWorldAndView must come first, as later methods use both helper
 * sprites without a null test; setUp then brings a ball into the jar and takeOffScreen puts it
 * away, ready for another setUp. In between, update pulls the body towards the middle and copies
 * its place to the sprites. Change animations keep the ball in play, while vanish animations clear
 * presence at once and let effect sprites borrowed from the scene's pools finish the show.
 */
#include "game/play/CustomPhysicsSprite.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/SpriteFrame.h"
#include "game/app/Sound.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlaySound.h"

using namespace engine;

// Strength of the pull in centralForce: the acceleration is GM divided by the squared distance in
// metres.
float CustomPhysicsSprite::GM = 0.1f;

namespace {

// Shape names as strings made once: a ball's shape changes whenever it leaves the screen,
// and making a name this long would allocate each time.
const std::string kBallShape = "GameMainScene_ball";
const std::string kSubtractionShape = "GameMainScene_subtractionBall";
constexpr Color3B kDisabledColor{134, 150, 191};

std::string formatName(const char* format, int n) {
    // The longest name used here, with a number of full int width, stays under the 63 characters
    // that fit; snprintf would cut a longer one.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Frame names are made once per number: pictures change every few frames, and each of these
// names is too long to be made without a heap allocation. A number outside the table (never
// a ball's) is made on each call into one shared string, to be used at once.
class FrameNames {
  public:
    // Only the pointer is kept for numbers outside the table, so the format must outlive the
    // object; the callers pass string literals.
    explicit FrameNames(const char* format) : format_(format) {
        for (int n = 0; n < kCount; ++n)
            names_[static_cast<std::size_t>(n)] = formatName(format, n);
    }
    const std::string& operator()(int n) {
        if (n >= 0 && n < kCount) return names_[static_cast<std::size_t>(n)];
        other_ = formatName(format_, n);
        return other_;
    }

  private:
    static constexpr int kCount = 16;
    const char* format_;
    std::array<std::string, kCount> names_;
    std::string other_;
};

void playSound(const char* name) {
    PlaySound::playEffect(name);
}

ActionInterval* easeOut(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// Types 4, 5 and 6 stand for subtraction levels 1, 2 and 3, hence the ballType - 3 in
// changeTexture.
bool isRareHoney(int ballType) {
    return ballType >= 4 && ballType <= 6;
}

}  // namespace

const std::string& CustomPhysicsSprite::normalFrameName(int n) {
    // Built on the first call and kept for the rest of the program, so a reference to a name from
    // the table stays valid.
    static FrameNames names("GameMainScene_ball%d_normal.png");
    return names(n);
}
const std::string& CustomPhysicsSprite::selectedFrameName(int n) {
    static FrameNames names("GameMainScene_ball%d_selected.png");
    return names(n);
}
const std::string& CustomPhysicsSprite::subtractionFrameName(int level) {
    static FrameNames names("GameMainScene_subtractionBall%d_normal.png");
    return names(level);
}
const std::string& CustomPhysicsSprite::subtractionEffectFrameName(int level) {
    static FrameNames names("GameMainScene_subtractionBallEffect%d.png");
    return names(level);
}

// Returns null when the picture of ball 1 is not loaded or init fails. The sprite is autoreleased,
// so the caller must retain it or add it to a parent, and it has no body or helper sprites yet.
CustomPhysicsSprite* CustomPhysicsSprite::create() {
    SpriteFrame* frame = SpriteFrame::findByName(normalFrameName(1));
    if (!frame) return nullptr;
    auto* sprite = new CustomPhysicsSprite();
    if (!sprite->init(frame)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Gives back the references taken by the retain calls in initWithWorldAndView.
CustomPhysicsSprite::~CustomPhysicsSprite() {
    if (afterimageSprite) afterimageSprite->release();
    if (glowSprite) glowSprite->release();
}

// Makes the body and the helper sprites once; setUp and setNegative afterwards only switch them on
// and off. With a null world the ball gets no body, which is why the other methods test getB2Body.
// With a null scene the helpers exist but have no parent.
void CustomPhysicsSprite::initWithWorldAndView(b2World* world, GameMainScene* scene) {
    world_ = world;
    if (world) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0, 0);
        def.awake = true;
        def.allowSleep = true;
        def.fixedRotation = false;
        def.bullet = false;
        def.gravityScale = 1.0f;
        b2Body* body = world->CreateBody(&def);
        PhysicsShapeCache::getInstance()->addFixturesToBody(body, kBallShape);
        setAnchorPoint(PhysicsShapeCache::getInstance()->anchorPointForShape(kBallShape));
        setB2Body(body);
        setPTMRatio(kPointsPerMetre);
        setPosition(0, 0);
        // Kept out of the simulation until setUp, so a waiting ball cannot collide with those in
        // the jar.
        body->SetEnabled(false);
    }
    setVisible(false);

    afterimageSprite = Sprite::createWithSpriteFrameName(normalFrameName(1));
    glowSprite = Sprite::createWithSpriteFrameName("GameMainScene_glowLightOnBall.png");
    // An empty sprite replaces a missing picture so that the helpers are never null afterwards.
    if (!glowSprite) glowSprite = Sprite::create();
    if (!afterimageSprite) afterimageSprite = Sprite::create();
    // The ball holds its own reference because moveAfterimageToPreBalls and returnAfterimage take
    // the afterimage off its parent for a moment; the parent's reference alone would let it be
    // destroyed there.
    afterimageSprite->retain();
    glowSprite->retain();
    afterimageSprite->setVisible(false);
    glowSprite->setVisible(false);
    if (Node* balls = scene ? scene->getBallsContainer() : nullptr) {
        // Depths 2 and 3 lie above a ball at its usual depth of 1. showAfterimage moves the copy
        // to 0 when it should lie beneath.
        balls->addChild(afterimageSprite, 2);
        balls->addChild(glowSprite, 3);
    }
}

// Starts a ball from a record, overwriting what the previous use left in the fields. The start
// point is given as fractions of a 640 by 960 area, so 0.5 and 0.5 mean (320, 480).
void CustomPhysicsSprite::setUp(const GameMainModel::BallInfo& info) {
    const Vec2 position{640.0f * info.initX, 960.0f * info.initY};
    id = info.id;
    number = info.number;
    // Equal to number at first, so the ball has no earlier picture to show until its number
    // changes.
    previousNumber = info.number;
    presence = info.presence;
    selectEnable = info.selectEnable;
    selected = info.selected;
    ballTextureType = Normal;
    subtractionLevel = 1;
    setColor(Color3B::white());
    if (b2Body* body = getB2Body()) {
        body->SetEnabled(true);
        body->SetTransform(b2Vec2(position.x / kPointsPerMetre, position.y / kPointsPerMetre), 0);
        // Speed left over from the last use is cleared before the impulse is added. An impulse of
        // mass times velocity changes the speed by exactly that velocity, so a ball given
        // velocityY of -3 sets off at 3 metres a second downwards whatever its mass.
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
        if (body->GetType() == b2_dynamicBody && body->IsAwake()) {
            const float mass = body->GetMass();
            body->ApplyLinearImpulse(b2Vec2(mass * info.velocityX, mass * info.velocityY),
                                     body->GetPosition(), true);
        }
    }
    setSpriteFrame(normalFrameName(number));
    setVisible(true);
    setPosition(position);
    setRotation(0);
    // Paired with unscheduleUpdate in setNegative; a ball that is put away gets no update.
    scheduleUpdate();
}

// Picks picture and tint for a state. The picture of a numbered ball comes from number, so number
// must be up to date before the call. Normal and Selected set the colour back to white, or the
// tint of Disabled would stay on.
void CustomPhysicsSprite::changeTexture(int textureType, int ballType) {
    const bool rare = isRareHoney(ballType);
    switch (textureType) {
        case Normal:
            setColor(Color3B::white());
            if (rare) {
                // Type 5 gives level 2. The level is stored because the honey's vanish animations
                // later choose their hexagon picture by it.
                subtractionLevel = ballType - 3;
                setSpriteFrame(subtractionFrameName(subtractionLevel));
            } else {
                setSpriteFrame(normalFrameName(number));
            }
            break;
        case Selected:
            setColor(Color3B::white());
            // A rare honey has no selected picture of its own.
            setSpriteFrame(rare ? subtractionFrameName(ballType - 3) : selectedFrameName(number));
            break;
        case Disabled:
            setColor(kDisabledColor);
            setSpriteFrame(rare ? subtractionFrameName(ballType - 3) : normalFrameName(number));
            break;
        default:
            break;
    }
    ballTextureType = textureType;
}

// Force in Box2D units on a ball at a position in points, directed at the middle of the window.
// Outside the core it follows the inverse square: with GM at 0.1, a mass of 2 at a distance of 2
// metres is pulled by 2 * 0.1 / 4 = 0.05. Inside the core the strength stays constant and only the
// direction changes.
Vec2 CustomPhysicsSprite::centralForce(float mass, Vec2 position, Size windowSize) {
    const Vec2 p = position / kPointsPerMetre;
    const Vec2 c{windowSize.width * 0.5f / kPointsPerMetre,
                 windowSize.height * 0.5f / kPointsPerMetre};
    const Vec2 delta = c - p;
    const float d2 = delta.dot(delta);
    const float d = std::sqrt(d2);
    // At the exact centre there is no direction and the division by d would fail. Written as a
    // negated test, it also catches a distance that is not a number.
    if (!(d > 0)) return {};
    // Within one ball's radius of the centre the pull stops growing: the inverse square
    // would otherwise fling the ball nearest the middle out of the jar in a single step.
    const float nearest = kCentralForceCore * kCentralForceCore;
    // Dividing by d turns delta into a unit vector, so the distance affects the strength only
    // through the clamped square.
    return delta * (mass * (GM / std::max(d2, nearest))) / d;
}

void CustomPhysicsSprite::update(float) {
    b2Body* body = getB2Body();
    if (body) {
        const b2Vec2 bp = body->GetPosition();
        const Vec2 position{bp.x * kPointsPerMetre, bp.y * kPointsPerMetre};
        // A sleeping body is skipped, and the false in ApplyForce keeps the pull from waking one,
        // so balls that have come to rest can stay asleep. Box2D forces do not persist, so the
        // pull is applied again on each update.
        if (body->GetType() == b2_dynamicBody && body->IsAwake()) {
            const Vec2 f =
                centralForce(body->GetMass(), position, Director::getInstance()->getWinSize());
            if (f.x != 0 || f.y != 0) body->ApplyForce(b2Vec2(f.x, f.y), bp, false);
        }
        syncFromBody();
    }
    // The glow takes no rotation, only the place; the afterimage turns with the ball.
    afterimageSprite->setPosition(getPosition());
    afterimageSprite->setRotation(getRotation());
    glowSprite->setPosition(getPosition());
}

// Shape and anchor point change together: the anchor belongs to the shape, and with the old one
// the picture would sit off the body.
void CustomPhysicsSprite::setBallShape(const std::string& shape) {
    if (b2Body* body = getB2Body()) {
        PhysicsShapeCache::getInstance()->setBodyShape(body, shape);
        setAnchorPoint(PhysicsShapeCache::getInstance()->anchorPointForShape(shape));
    }
}

// Puts the ball away and undoes what animations changed: scale, depth, helper sprites and shape.
// The body stays in the world, disabled, for the next setUp. Box2D forbids SetEnabled during a
// world step, so this must not be called from a contact callback.
void CustomPhysicsSprite::setNegative() {
    if (b2Body* body = getB2Body()) body->SetEnabled(false);
    setVisible(false);
    setScale(1.0f);
    afterimageSprite->setVisible(false);
    glowSprite->setVisible(false);
    unscheduleUpdate();
    if (getParent()) getParent()->reorderChild(this, 1);
    // The flag, set by changeAnimation_bounceWithExplosion, saves swapping fixtures for balls that
    // still have the normal shape.
    if (hasSubtractionShape) {
        setBallShape(kBallShape);
        hasSubtractionShape = false;
    }
}

void CustomPhysicsSprite::takeOffScreen() {
    setNegative();
}

// Leaves a still picture at the ball's place for the given time, beneath the ball at depth 0 or
// above it at depth 2. Earlier actions are stopped first, or a pending Hide from the last call
// would end this one too soon.
void CustomPhysicsSprite::showAfterimage(const std::string& frame, int depth, float seconds) {
    afterimageSprite->stopAllActions();
    if (Node* parent = afterimageSprite->getParent()) parent->reorderChild(afterimageSprite, depth);
    afterimageSprite->setSpriteFrame(frame);
    afterimageSprite->setPosition(getPosition());
    afterimageSprite->setRotation(getRotation());
    afterimageSprite->setScale(1.0f);
    afterimageSprite->setOpacity(255);
    afterimageSprite->setVisible(true);
    afterimageSprite->runAction(Sequence::create(DelayTime::create(seconds), Hide::create()));
}

// ---- change animations ----

void CustomPhysicsSprite::selectedAnimation(GameMainScene*) {
    stopAllActions();
    if (getParent()) getParent()->reorderChild(this, 1);
    // A stopped animation may have left the ball at some scale in between, so the pop starts from
    // full size again.
    setScale(1.0f);
    runAction(Sequence::create(easeOut(ScaleTo::create(0.1f, 1.5f)),
                               easeOut(ScaleTo::create(0.12f, 1.0f))));
    playSound(Sound::se_04_chainBall);
}

// The new picture drops in from three times its size while the old one lies beneath. k staggers
// the balls of one change: for k = 5 the ball stays transparent for 0.1 seconds, and the
// afterimage covers that wait and the 0.5 second bounce. previousNumber must still hold the number
// before the change.
void CustomPhysicsSprite::changeAnimation_bounce(GameMainScene*, int k) {
    stopAllActions();
    if (getParent()) getParent()->reorderChild(this, 1);
    setOpacity(0);
    setScale(3.0f);
    runAction(Sequence::create(DelayTime::create(k * 0.02f),
                               Spawn::create(EaseBounceOut::create(ScaleTo::create(0.5f, 1.0f)),
                                             FadeTo::create(0.1f, 255))));
    showAfterimage(normalFrameName(previousNumber), 0, k * 0.02f + 0.5f);
}

void CustomPhysicsSprite::changeAnimation_bounceWithExplosion(GameMainScene* scene, int k) {
    stopAllActions();
    if (getParent()) getParent()->reorderChild(this, 1);
    setScale(0.0f);
    runAction(Sequence::create(DelayTime::create(k * 0.03f), easeOut(ScaleTo::create(0.2f, 2.5f)),
                               EaseBounceOut::create(ScaleTo::create(0.4f, 1.0f))));
    // The honey left behind by a long chain is a little larger and rolls differently.
    setBallShape(kSubtractionShape);
    hasSubtractionShape = true;
    // Goes 0.1 seconds into the growth, when the new picture is already coming up: for k = 4 the
    // ball starts at 0.12 seconds and the old picture is hidden at 0.22.
    showAfterimage(selectedFrameName(previousNumber), 0, k * 0.03f + 0.1f);

    Sprite* burst = scene ? scene->pools().popBurstEffectIntoPool() : nullptr;
    // Without a free effect only the flash is lost, as the ball's own change is already running.
    if (!burst) return;
    // The closing action holds this reference, so the scene and its pools still exist when the
    // effect is handed back.
    RefPtr<GameMainScene> keep(scene);
    burst->setBlendMode(BlendMode::Additive);
    burst->setPosition(getPosition());
    burst->setRotation(getRotation());
    burst->setVisible(false);
    burst->runAction(Sequence::create(
        DelayTime::create(k * 0.06f), Show::create(), easeOut(ScaleTo::create(0.05f, 0.5f)),
        Spawn::create(easeOut(ScaleTo::create(1.0f, 5.0f)), FadeTo::create(1.0f, 0)),
        CallFunc::create([keep, burst] { keep->pools().pushBurstEffectIntoPool(burst); })));
}

// Hides the change of picture behind a flash. The old picture stays on top for 0.2 seconds, the
// time the glow needs to reach full strength, and goes away at that peak; the glow then fades for
// 0.4 seconds over the new one.
void CustomPhysicsSprite::changeAnimation_bright(GameMainScene*) {
    showAfterimage(normalFrameName(previousNumber), 2, 0.2f);
    glowSprite->stopAllActions();
    glowSprite->setPosition(getPosition());
    glowSprite->setOpacity(0);
    glowSprite->setVisible(true);
    glowSprite->runAction(Sequence::create(easeOut(FadeTo::create(0.2f, 255)),
                                           easeOut(FadeTo::create(0.4f, 0)), Hide::create()));
}

// ---- vanish animations ----

void CustomPhysicsSprite::moveAfterimageToPreBalls(GameMainScene* scene) {
    Node* pre = scene ? scene->getPreBallsContainer() : nullptr;
    afterimageSprite->stopAllActions();
    afterimageSprite->setSpriteFrame(getSpriteFrame());
    afterimageSprite->setColor(getColor());
    afterimageSprite->setPosition(getPosition());
    afterimageSprite->setRotation(getRotation());
    afterimageSprite->setScale(getScale());
    afterimageSprite->setOpacity(255);
    if (pre && afterimageSprite->getParent() != pre) {
        // The copy is drawn above the effects while the jar is dimmed for the cut-in; the
        // ball container may sit elsewhere in the layout, so the point is carried over.
        const Vec2 world = afterimageSprite->getParent()
                               ? afterimageSprite->getParent()->convertToWorldSpace(getPosition())
                               : getPosition();
        afterimageSprite->removeFromParentAndCleanup(false);
        pre->addChild(afterimageSprite, 0);
        afterimageSprite->setPosition(pre->convertToNodeSpace(world));
    }
    afterimageSprite->setVisible(true);
}

void CustomPhysicsSprite::returnAfterimage(GameMainScene* scene) {
    Node* balls = scene ? scene->getBallsContainer() : nullptr;
    if (balls && afterimageSprite->getParent() != balls) {
        afterimageSprite->removeFromParentAndCleanup(false);
        balls->addChild(afterimageSprite, 2);
    }
    // moveAfterimageToPreBalls copied the ball's colour, and showAfterimage sets none, so a dimmed
    // tint would otherwise show up in the next afterimage.
    afterimageSprite->setColor(Color3B::white());
    afterimageSprite->setVisible(false);
}

// Common course of the explosion animations. The ball stays in sight until the burst covers it,
// and only then does leave take it off the screen. The sequence runs on the burst and not on the
// ball, so stopping the ball's actions does not keep it from leaving.
void CustomPhysicsSprite::runBurst(GameMainScene* scene, const Burst& b) {
    presence = false;
    // Keeps the ball alive until the delayed leave has run, even if its owner drops it meanwhile.
    RefPtr<CustomPhysicsSprite> self(this);
    RefPtr<GameMainScene> keep(scene);
    // Copied out because b usually refers to a temporary in the caller, gone by the time the
    // actions run; sound is copied for the same reason.
    const Copy copy = b.copy;
    if (copy == Copy::AfterimageInPreBalls) moveAfterimageToPreBalls(scene);
    auto leave = [self, keep, copy] {
        if (copy == Copy::AfterimageInPreBalls) self->returnAfterimage(keep.get());
        self->takeOffScreen();
    };
    Sprite* burst = scene ? scene->pools().popBurstEffectIntoPool() : nullptr;
    if (!burst) {
        // No effect left to show: the ball still leaves at the moment it would have.
        runAction(Sequence::create(DelayTime::create(b.delay + 0.1f), CallFunc::create(leave)));
        return;
    }
    burst->stopAllActions();
    burst->setBlendMode(BlendMode::Additive);
    burst->setPosition(getPosition());
    burst->setRotation(getRotation());
    burst->setVisible(false);
    const char* sound = b.sound;
    // The ball leaves 0.1 seconds after the delay: 0.05 for the burst to open and 0.05 into its
    // growth. The branch without an effect uses the same moment, so a chain keeps its rhythm.
    burst->runAction(Sequence::create(
        DelayTime::create(b.delay), CallFunc::create([sound] {
            if (sound) playSound(sound);
        }),
        Show::create(), easeOut(ScaleTo::create(0.05f, 0.5f)),
        Spawn::create(easeOut(ScaleTo::create(b.seconds, b.scale)), FadeTo::create(b.seconds, 0),
                      Sequence::create(DelayTime::create(0.05f), CallFunc::create(leave))),
        CallFunc::create([keep, burst] {
            if (keep) keep->pools().pushBurstEffectIntoPool(burst);
        })));
}

// k is the ball's place in the sequence, so the ball with k = 5 bursts after 0.3 seconds.
void CustomPhysicsSprite::vanishAnimation_explosion(GameMainScene* scene, int k, bool withSound) {
    runBurst(scene, {k * 0.06f, withSound ? Sound::se_05_vanishBall : nullptr, 3.0f, 0.6f});
}

void CustomPhysicsSprite::vanishAnimation_explosionLast(GameMainScene* scene, int k) {
    runBurst(scene, {k * 0.06f, Sound::se_05_vanishBall, 5.0f, 1.0f});
}

namespace {

// Plays run on a borrowed hexagon and gives it back afterwards. The sprite is hidden first, so run
// has to contain its own Show. With no hexagon free the effect is left out.
void hexEffect(GameMainScene* scene, const std::string& frame, Vec2 position,
               FiniteTimeAction* run) {
    Sprite* hex = scene ? scene->pools().popHexEffectIntoPool() : nullptr;
    if (!hex) return;
    RefPtr<GameMainScene> keep(scene);
    hex->stopAllActions();
    hex->setSpriteFrame(frame);
    hex->setBlendMode(BlendMode::Additive);
    hex->setPosition(position);
    hex->setVisible(false);
    hex->runAction(Sequence::create(
        run, CallFunc::create([keep, hex] { keep->pools().pushHexEffectIntoPool(hex); })));
}

}  // namespace

void CustomPhysicsSprite::vanishAnimation_explosionSubtractionBall(GameMainScene* scene, int k) {
    // Lifted above its neighbours while it bursts; setNegative puts it back to depth 1.
    if (getParent()) getParent()->reorderChild(this, 3);
    hexEffect(scene, subtractionEffectFrameName(subtractionLevel), getPosition(),
              Sequence::create(
                  DelayTime::create(k * 0.06f), Show::create(),
                  Spawn::create(easeOut(ScaleTo::create(1.0f, 5.0f)), FadeTo::create(1.0f, 0))));
    runBurst(scene, {k * 0.06f, Sound::se_10_tapRareHoney, 3.0f, 0.6f});
}

void CustomPhysicsSprite::vanishAnimation_explosionSpecialWeapon(GameMainScene* scene, int k,
                                                                 bool withSound) {
    // Half the usual spacing, as a weapon can take many balls: k = 9 goes at 0.27 seconds instead
    // of 0.54. The copy in the other container stands in for the ball until it leaves.
    runBurst(scene, {k * 0.03f, withSound ? Sound::se_05_vanishBall : nullptr, 5.0f, 1.0f,
                     Copy::AfterimageInPreBalls});
}

void CustomPhysicsSprite::vanishAnimation_explosionAtLastBonus(GameMainScene* scene, int k,
                                                               bool withSound) {
    // The fixed 0.8 seconds come before the stagger, so k = 2 bursts at 0.92 seconds.
    runBurst(scene, {k * 0.06f + 0.8f, withSound ? Sound::se_05_vanishBall : nullptr, 3.0f, 0.6f,
                     Copy::AfterimageInPreBalls});
}

void CustomPhysicsSprite::vanishAnimation_explosionSubtractionBallAtLastBonus(GameMainScene* scene,
                                                                              int k) {
    if (getParent()) getParent()->reorderChild(this, 3);
    const std::string frame = subtractionEffectFrameName(subtractionLevel);
    // Three hexagons shrink onto the honey at 0, 0.2 and 0.4 seconds. Each takes 0.5, so the last
    // ends at 0.9, just after the earliest burst at 0.8. Their delay does not depend on k, so all
    // honeys are marked together. When the pool runs out the loop stops, but the burst still
    // follows.
    for (int i = 0; i < 3; ++i) {
        Sprite* hex = scene ? scene->pools().popHexEffectIntoPool() : nullptr;
        if (!hex) break;
        RefPtr<GameMainScene> keep(scene);
        hex->stopAllActions();
        hex->setSpriteFrame(frame);
        hex->setBlendMode(BlendMode::Additive);
        hex->setPosition(getPosition());
        hex->setScale(3.0f);
        hex->setVisible(false);
        hex->runAction(Sequence::create(
            DelayTime::create(i * 0.2f), Show::create(),
            Spawn::create(easeOut(ScaleTo::create(0.5f, 0.0f)), easeOut(FadeTo::create(0.5f, 0))),
            CallFunc::create([keep, hex] { keep->pools().pushHexEffectIntoPool(hex); })));
    }
    hexEffect(scene, frame, getPosition(),
              Sequence::create(
                  DelayTime::create(k * 0.06f + 0.8f), Show::create(),
                  Spawn::create(easeOut(ScaleTo::create(1.0f, 5.0f)), FadeTo::create(1.0f, 0))));
    runBurst(scene,
             {k * 0.06f + 0.8f, Sound::se_10_tapRareHoney, 3.0f, 0.6f, Copy::AfterimageInPreBalls});
}

namespace {

// Borrows a sprite and gives it the ball's current look, so that the ball can be put away while
// the copy finishes the motion. The caller must push the copy back into the pool. Null when there
// is no scene or no free sprite, in which case the ball has to leave without it.
Sprite* blurCopyOf(GameMainScene* scene, CustomPhysicsSprite* ball) {
    Sprite* copy = scene ? scene->pools().popBlurBallIntoPool() : nullptr;
    if (!copy) return nullptr;
    copy->stopAllActions();
    copy->setSpriteFrame(ball->getSpriteFrame());
    copy->setColor(ball->getColor());
    copy->setScale(1.0f);
    copy->setOpacity(255);
    copy->setPosition(ball->getPosition());
    copy->setRotation(ball->getRotation());
    return copy;
}

}  // namespace

void CustomPhysicsSprite::vanishAnimation_towardNextBall(GameMainScene* scene,
                                                         CustomPhysicsSprite* nextBall, int k) {
    presence = false;
    Sprite* copy = blurCopyOf(scene, this);
    RefPtr<CustomPhysicsSprite> self(this);
    if (!copy) {
        takeOffScreen();
        return;
    }
    RefPtr<GameMainScene> keep(scene);
    // The target is fixed now and nextBall is not kept, so it may move or vanish during the delay.
    // Without a next ball the copy fades on the spot.
    const Vec2 target = nextBall ? nextBall->getPosition() : getPosition();
    copy->setVisible(false);
    copy->runAction(Sequence::create(
        DelayTime::create(k * 0.08f), CallFunc::create([self, copy] {
            copy->setVisible(true);
            self->takeOffScreen();
        }),
        Spawn::create(MoveTo::create(0.1f, target), FadeTo::create(0.1f, 0)),
        CallFunc::create([keep, copy] { keep->pools().pushBlurBallIntoPool(copy); })));
}

// Sends one of many balls into the hole. All copies set off together and k only lengthens the
// trip: k = 0 takes 0.1 seconds and k = 10 takes 0.2, so they arrive one after another.
void CustomPhysicsSprite::vanishAnimation_towardDustAll(GameMainScene* scene, int k) {
    presence = false;
    Sprite* copy = blurCopyOf(scene, this);
    takeOffScreen();
    // Only the first ball sounds, or a full jar would play the effect once per ball.
    if (k == 0) playSound(Sound::se_09_dropBallIntoHole);
    if (!copy) return;
    RefPtr<GameMainScene> keep(scene);
    const float seconds = static_cast<float>(0.1 + k * 0.01);
    copy->runAction(Sequence::create(
        MoveTo::create(seconds, Vec2{320, 480}),
        Spawn::create(ScaleTo::create(0.2f, 0.3f), FadeTo::create(0.2f, 0)),
        CallFunc::create([keep, copy] { keep->pools().pushBlurBallIntoPool(copy); })));
}

// The single-ball form: it sounds on each call and takes the shortest trip, 0.1 seconds. The ball
// leaves at once even when no copy is free.
void CustomPhysicsSprite::vanishAnimation_towardDust(GameMainScene* scene) {
    presence = false;
    Sprite* copy = blurCopyOf(scene, this);
    takeOffScreen();
    playSound(Sound::se_09_dropBallIntoHole);
    if (!copy) return;
    RefPtr<GameMainScene> keep(scene);
    copy->runAction(Sequence::create(
        MoveTo::create(0.1f, Vec2{320, 480}),
        Spawn::create(ScaleTo::create(0.2f, 0.3f), FadeTo::create(0.2f, 0)),
        CallFunc::create([keep, copy] { keep->pools().pushBlurBallIntoPool(copy); })));
}
