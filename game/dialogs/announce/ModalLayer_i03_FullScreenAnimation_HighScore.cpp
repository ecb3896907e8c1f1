/*
 * Plays the full-screen celebration of a new high score. open() keeps the score and, once
 * beginOpen() agrees, setAnimation() puts parts of the layout in a starting pose and queues the
 * actions that bring them in on staggered delays. The stored score also feeds the text from
 * makeMessage(). Closing raises a global flag that an ad is due.
 */
#include "game/dialogs/announce/ModalLayer_i03_FullScreenAnimation_HighScore.h"

#include "engine/actions/Actions.h"
#include "game/app/GameConst.h"
#include "game/app/Sound.h"
#include "game/dialogs/announce/AnnouncementText.h"
#include "game/dialogs/announce/FullScreenAnimationMoves.h"
#include "game/play/PlayText.h"

using namespace engine;
namespace Moves = FullScreenAnimationMoves;

ModalLayer_i03_FullScreenAnimation_HighScore*
    ModalLayer_i03_FullScreenAnimation_HighScore::_instance = nullptr;

ModalLayer_i03_FullScreenAnimation_HighScore*
ModalLayer_i03_FullScreenAnimation_HighScore::create() {
    return createAutoreleased<ModalLayer_i03_FullScreenAnimation_HighScore>();
}
ModalLayer_i03_FullScreenAnimation_HighScore*
ModalLayer_i03_FullScreenAnimation_HighScore::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i03_FullScreenAnimation_HighScore::~ModalLayer_i03_FullScreenAnimation_HighScore() {
    forget(_instance, this);
}

void ModalLayer_i03_FullScreenAnimation_HighScore::createUI() {
    loadSheet(kSheet);
    buildUI(kName, "HighScore", Sound::se_12_highScore, true);
}

void ModalLayer_i03_FullScreenAnimation_HighScore::open(Node* parent, int zOrder,
                                                        std::int32_t newScore) {
    // Stored before beginOpen(), so getScore() and makeMessage() report the new score even when
    // the opening is refused.
    score = newScore;
    if (!beginOpen(parent, zOrder)) return;
    setAnimation(score);
    zoomInButtons(kButtonDelay, true);
    fadeInFilter();
}

void ModalLayer_i03_FullScreenAnimation_HighScore::close() {
    // A close while hidden or already closing stops here, so the ad flag is raised once for each
    // close that really starts.
    if (!isVisible() || isClosing()) return;
    FullScreenAnimation_Base::close();
    GameConst::showHishScoreAd = true;
}

void ModalLayer_i03_FullScreenAnimation_HighScore::setAnimation(std::int32_t value) {
    PlayText::set(findAnimation("Plate/Score"), PlayText::withCommas(value));
    fadeInAnimationContainer(false);
    Moves::growRadialContainer(findAnimation("RadialContainer"), 0.6f);
    Moves::spinRadial(findAnimation("RadialContainer/Radial"));
    Moves::dropHeader(findAnimation("Header"));
    Moves::zoomTitleLogo(findAnimation("TitleLogo"));
    Moves::riseInto(findAnimation("StringImage"), 1.0f);
    if (Node* right = findAnimation("NestStick_R")) {
        // Shifting the node first and then moving it by the opposite amount lands it where the
        // layout put it. It arrives at 0.3 + 0.5 = 0.8 s, together with the sound below.
        right->setPosition(right->getPosition() + Vec2{230.0f, -140.0f});
        right->runAction(
            Sequence::create(DelayTime::create(0.3f),
                             EaseBounceOut::create(MoveBy::create(0.5f, {-230.0f, 140.0f}))));
        Moves::shakeNest(right);
    }
    // The left stick works the same way but waits 0.6 s, so it lands at 1.1 s, after the right
    // one.
    if (Node* left = findAnimation("NestStick_L")) {
        left->setPosition(left->getPosition() + Vec2{-250.0f, -140.0f});
        left->runAction(
            Sequence::create(DelayTime::create(0.6f),
                             EaseBounceOut::create(MoveBy::create(0.5f, {250.0f, 140.0f}))));
        Moves::shakeNest(left);
    }
    if (Node* plate = findAnimation("Plate")) {
        plate->setScale(0.0f);
        plate->setOpacity(0);
        // The fade ends at 0.8 s while the elastic scale runs until 1.5 s, so the plate is fully
        // opaque for most of its wobble.
        plate->runAction(
            Sequence::create(DelayTime::create(0.5f),
                             Spawn::create(EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f)),
                                           FadeTo::create(0.3f, 255))));
    }
    Moves::burstAfter(findAnimation("Particle"), 1.0f);
    playSoundAfter(0.8f);
    Moves::flyBees(findAnimation("BeesContainer"));
}

std::string ModalLayer_i03_FullScreenAnimation_HighScore::makeMessage() const {
    return AnnouncementText::highScore(score);
}
