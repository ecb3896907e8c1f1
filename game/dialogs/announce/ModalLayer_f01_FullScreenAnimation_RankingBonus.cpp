/*
 * Celebrates a ranking prize and credits its coins. open() either shows the dialog and passes the
 * amount to setAnimation(), or credits it directly when the dialog cannot be shown, so the amount
 * is handed over on both paths. setAnimation() fills in the texts and pictures, books the coins,
 * and then starts the motions together, each with its own delay, so the scene unfolds without one
 * step calling the next. The base class runs the close, and its last hook here releases the sheet.
 */
#include "game/dialogs/announce/ModalLayer_f01_FullScreenAnimation_RankingBonus.h"

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/Sound.h"
#include "game/dialogs/announce/AnnouncementText.h"
#include "game/dialogs/announce/FullScreenAnimationMoves.h"
#include "game/play/PlayText.h"

using namespace engine;
namespace Moves = FullScreenAnimationMoves;

ModalLayer_f01_FullScreenAnimation_RankingBonus*
    ModalLayer_f01_FullScreenAnimation_RankingBonus::_instance = nullptr;

namespace {

std::string plistOf(const char* sheet) {
    return std::string(sheet) + ".plist";
}
std::string pictureOf(const char* sheet) {
    return std::string(sheet) + ".png";
}

}  // namespace

ModalLayer_f01_FullScreenAnimation_RankingBonus*
ModalLayer_f01_FullScreenAnimation_RankingBonus::create() {
    return createAutoreleased<ModalLayer_f01_FullScreenAnimation_RankingBonus>();
}
ModalLayer_f01_FullScreenAnimation_RankingBonus*
ModalLayer_f01_FullScreenAnimation_RankingBonus::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_f01_FullScreenAnimation_RankingBonus::
    ~ModalLayer_f01_FullScreenAnimation_RankingBonus() {
    forget(_instance, this);
}

void ModalLayer_f01_FullScreenAnimation_RankingBonus::createUI() {
    // Loaded before the scene is built, since the dialog can open without the menu's announcement
    // chain and its pictures are looked up by frame name.
    loadSheet(kSheet);
    buildUI(kName, "RankingBonus", Sound::se_14_levelUp, false);
}

// The place is 0-based, and whatever is neither 0 nor 1 gets the third-place icon; fontFor() falls
// back the same way, so picture and font stay matched.
std::string ModalLayer_f01_FullScreenAnimation_RankingBonus::iconFor(int index) {
    switch (index) {
        case 0:
            return "FullScreenAnimation_RankingBonus_coinsIcon1st.png";
        case 1:
            return "FullScreenAnimation_RankingBonus_coinsIcon2nd.png";
        default:
            return "FullScreenAnimation_RankingBonus_coinsIcon3rd.png";
    }
}

std::string ModalLayer_f01_FullScreenAnimation_RankingBonus::fontFor(int index) {
    switch (index) {
        case 0:
            return "lightYellow_brown.fnt";
        case 1:
            return "lightGray_gray.fnt";
        default:
            return "lightBrown_brown.fnt";
    }
}

void ModalLayer_f01_FullScreenAnimation_RankingBonus::open(Node* parent, int zOrder, int index,
                                                           int amount) {
    if (!beginOpen(parent, zOrder)) {
        // It cannot show now (it shows already, or has nowhere to): the prize the server has
        // paid is the player's all the same.
        creditPaidInMenuScene(amount, 0, 0);
        return;
    }
    // The coins are booked inside this call, before the buttons can come alive, so closing early
    // does not cost the player the prize.
    setAnimation(index, amount);
    // Live from the container's fade on, while the buttons are still transparent.
    zoomInButtons(kButtonDelay, false);
    fadeInFilter();
}

void ModalLayer_f01_FullScreenAnimation_RankingBonus::setAnimation(int index, int amount) {
    if (auto* icon = dynamic_cast<Sprite*>(findAnimation("Icon")))
        icon->setSpriteFrame(iconFor(index));
    if (auto* figure = dynamic_cast<ui::TextBMFont*>(findAnimation("AmountsBMF"))) {
        figure->setFntFile(fontFor(index));
        figure->setString(PlayText::withCommas(amount));
    }
    PlayText::set(findAnimation("MessageBase/AmountsText"), AnnouncementText::prizeCoins(amount));

    // The prize is the player's from here on, whatever happens to the animation.
    updateUserDataAndPanelsInMenuScene(0, 0, amount, 0, 0);

    // Input comes on at the end of this 0.1 s fade, which is why open() asks zoomInButtons() not
    // to enable it. Passing false here would leave the dialog without working buttons.
    fadeInAnimationContainer(true);
    if (Node* logo = findAnimation("Logo")) {
        logo->setScale(0.0f);
        logo->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
    }
    if (Node* icon = findAnimation("Icon")) {
        // Raised by as much as the action brings it down, so it lands on its layout position. It
        // starts falling at 0.3 s, is fully opaque at 0.8 s and comes to rest at 1.1 s.
        icon->setPositionY(icon->getPositionY() + 400.0f);
        icon->setOpacity(0);
        icon->runAction(Sequence::create(
            DelayTime::create(0.3f),
            Spawn::create(EaseBounceOut::create(MoveBy::create(0.8f, {0.0f, -400.0f})),
                          FadeTo::create(0.5f, 255))));
    }
    // The container scales while its child turns, so the two motions do not touch the same node.
    // It reaches double size at 0.9 s, before the icon has settled.
    Moves::growRadialContainer(findAnimation("RadialContainer"), 0.6f, 2.0f);
    Moves::spinRadial(findAnimation("RadialContainer/Radial"));
    if (Node* figure = findAnimation("AmountsBMF")) {
        // Starts at double size and unseen, then from 1.0 s snaps back elastically to scale 1 by
        // 2.2 s; the fade takes only the first 0.2 s, so the spring stays visible.
        figure->setScale(2.0f);
        figure->setOpacity(0);
        figure->runAction(
            Sequence::create(DelayTime::create(1.0f),
                             Spawn::create(EaseElasticOut::create(ScaleTo::create(1.2f, 1.0f)),
                                           FadeTo::create(0.2f, 255))));
    }
    if (Node* message = findAnimation("MessageBase")) {
        // riseInto() does not set a start scale, so without this the message would fade and rise
        // but not grow.
        message->setScale(0.0f);
        Moves::riseInto(message, 1.6f);
    }
    if (Node* alert = findAnimation("Alert")) alert->setVisible(false);
    Node* particle = findAnimation("Particle");
    Moves::burstAfter(particle, 1.0f);
    // The stars borrow the place of the layout's particle and become a child of the animation
    // root, where that position means the same point. As part of that scene they are removed with
    // it when the close ends.
    if (particle && getAnimationUI()) {
        if (ParticleSystem* stars = ParticleSystem::create("StarBurst.plist")) {
            stars->setName(kStarBurstName);
            stars->setPosition(particle->getPosition());
            getAnimationUI()->addChild(stars);
            Moves::burstAfter(stars, 0.6f);
        }
    }
    // Timed with the star burst and the start of the rays' growth, all at 0.6 s.
    playSoundAfter(0.6f);
}

// Called after the base class has removed the animation's nodes, so the frames and the texture are
// dropped once the scene that drew from them is gone. A later dialog that uses the sheet has to go
// through loadSheet() again.
void ModalLayer_f01_FullScreenAnimation_RankingBonus::onCloseEnded() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistOf(kSheet));
    TextureCache::getInstance()->removeTextureForKey(pictureOf(kSheet));
}
