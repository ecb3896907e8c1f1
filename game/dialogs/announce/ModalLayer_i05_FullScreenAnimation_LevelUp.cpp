/*
 * Plays the full-screen celebration of a new level. open() stores the level, bonus and coins, and
 * setAnimation() writes them into the layout and queues the entrances: the medal at once, the
 * level number on top of it, then the plate. The delays are tuned to one another, so changing one
 * means checking the others. Only the level is used again afterwards, by makeMessage().
 */
#include "game/dialogs/announce/ModalLayer_i05_FullScreenAnimation_LevelUp.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/app/Sound.h"
#include "game/dialogs/announce/AnnouncementText.h"
#include "game/dialogs/announce/FullScreenAnimationMoves.h"
#include "game/play/PlayText.h"

using namespace engine;
namespace Moves = FullScreenAnimationMoves;

ModalLayer_i05_FullScreenAnimation_LevelUp* ModalLayer_i05_FullScreenAnimation_LevelUp::_instance =
    nullptr;

ModalLayer_i05_FullScreenAnimation_LevelUp* ModalLayer_i05_FullScreenAnimation_LevelUp::create() {
    return createAutoreleased<ModalLayer_i05_FullScreenAnimation_LevelUp>();
}
ModalLayer_i05_FullScreenAnimation_LevelUp*
ModalLayer_i05_FullScreenAnimation_LevelUp::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i05_FullScreenAnimation_LevelUp::~ModalLayer_i05_FullScreenAnimation_LevelUp() {
    forget(_instance, this);
}

void ModalLayer_i05_FullScreenAnimation_LevelUp::createUI() {
    loadSheet(kSheet);
    buildUI(kName, "LevelUp", Sound::se_14_levelUp, true);
}

void ModalLayer_i05_FullScreenAnimation_LevelUp::open(Node* parent, int zOrder,
                                                      std::int32_t newLevel,
                                                      std::int32_t newLevelBonusPercent,
                                                      std::int32_t newCoins) {
    level = newLevel;
    levelBonusPercent = newLevelBonusPercent;
    coins = newCoins;
    // The values are stored even if the opening is refused here, while the layout texts are left
    // untouched.
    if (!beginOpen(parent, zOrder)) return;
    setAnimation(level, levelBonusPercent, coins);
    zoomInButtons(kButtonDelay, true);
    fadeInFilter();
}

void ModalLayer_i05_FullScreenAnimation_LevelUp::setAnimation(std::int32_t value,
                                                              std::int32_t bonusPercent,
                                                              std::int32_t coinsGained) {
    PlayText::set(findAnimation("LevelText"), PlayText::withCommas(value));
    PlayText::set(findAnimation("Plate/LevelBonusText"),
                  AnnouncementText::levelBonus(bonusPercent));
    PlayText::set(findAnimation("Plate/AmountsOfCoinsText"),
                  AnnouncementText::levelUpCoins(coinsGained));

    fadeInAnimationContainer(false);
    Moves::growRadialContainer(findAnimation("RadialContainer"), 0.6f);
    Moves::spinRadial(findAnimation("RadialContainer/Radial"));
    Moves::dropHeader(findAnimation("Header"));
    Moves::zoomTitleLogo(findAnimation("TitleLogo"));
    Moves::riseInto(findAnimation("StringImage"), 1.8f);
    if (Node* medal = findAnimation("Base")) {
        medal->setOpacity(0);
        medal->setScale(0.0f);
        // The three actions run together. 1440 degrees is four full turns, so the medal ends at
        // the angle it had in the layout.
        medal->runAction(Spawn::create(EaseBackOut::create(ScaleTo::create(1.2f, 1.0f)),
                                       FadeTo::create(0.5f, 255),
                                       EaseBackOut::create(RotateBy::create(1.2f, 1440.0f))));
    }
    if (Node* text = findAnimation("LevelText")) {
        text->setOpacity(0);
        text->setScale(5.0f);
        // The number starts invisible at five times its size and shrinks onto the medal from 0.8
        // s, landing at 0.8 + 0.3 = 1.1 s.
        text->runAction(Sequence::create(
            DelayTime::create(0.8f),
            Spawn::create(EaseQuadraticActionIn::create(ScaleTo::create(0.3f, 1.0f)),
                          FadeTo::create(0.2f, 255))));
    }
    Moves::riseInto(findAnimation("Plate"), 1.5f);
    Node* particle = findAnimation("Particle");
    Moves::burstAfter(particle, 1.5f);
    playSoundAfter(0.9f);
    // The extra burst needs Particle for its place and the animation UI as its parent; if either
    // is missing, it is left out and the rest still plays.
    if (particle && getAnimationUI()) {
        if (ParticleSystem* stars = ParticleSystem::create("StarBurst.plist")) {
            stars->setName(kStarBurstName);
            // A position counts from the node's parent, so this puts the stars on Particle only
            // while Particle is a direct child of the animation UI.
            stars->setPosition(particle->getPosition());
            getAnimationUI()->addChild(stars);
            // The 1.1 s matches the moment the level number lands; the layout's own burst follows
            // at 1.5 s with the plate.
            Moves::burstAfter(stars, 1.1f);
        }
    }
}

std::string ModalLayer_i05_FullScreenAnimation_LevelUp::makeMessage() const {
    return AnnouncementText::levelUp(level);
}
