/*
 * Shows the player's plate and a rival's plate changing places after a rise in the ranking. open()
 * stores both sides' data, setAnimation() fills the plates with the standings before the change
 * and starts the actions, and a callback at the end of the player's move runs swapRanks() to show
 * the standings after it. The stored fields therefore have to be set before setAnimation() and
 * stay unchanged until that callback has run. The image addresses are only passed through, not
 * kept.
 */
#include "game/dialogs/announce/ModalLayer_i04_FullScreenAnimation_RankingUp.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/app/Sound.h"
#include "game/dialogs/announce/AnnouncementText.h"
#include "game/dialogs/announce/FullScreenAnimationMoves.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"
#include "game/play/PlayText.h"

using namespace engine;
namespace Moves = FullScreenAnimationMoves;

ModalLayer_i04_FullScreenAnimation_RankingUp*
    ModalLayer_i04_FullScreenAnimation_RankingUp::_instance = nullptr;

ModalLayer_i04_FullScreenAnimation_RankingUp*
ModalLayer_i04_FullScreenAnimation_RankingUp::create() {
    return createAutoreleased<ModalLayer_i04_FullScreenAnimation_RankingUp>();
}
ModalLayer_i04_FullScreenAnimation_RankingUp*
ModalLayer_i04_FullScreenAnimation_RankingUp::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i04_FullScreenAnimation_RankingUp::~ModalLayer_i04_FullScreenAnimation_RankingUp() {
    forget(_instance, this);
}

void ModalLayer_i04_FullScreenAnimation_RankingUp::createUI() {
    // kSheet is not declared in this class, so it is the one inherited from the base, unlike the
    // ranking bonus dialog, which declares its own.
    loadSheet(kSheet);
    buildUI(kName, "RankingUp", Sound::se_11_rankingUp, true);
}

void ModalLayer_i04_FullScreenAnimation_RankingUp::open(
    Node* parent, int zOrder, const std::string& newMyName, std::int32_t newMyScore,
    std::int32_t newMyOldRank, const std::string& myImageUrl, const std::string& newRivalName,
    std::int32_t newRivalScore, std::int32_t newMyNewRank, const std::string& rivalImageUrl) {
    myName = newMyName;
    myScore = newMyScore;
    myOldRank = newMyOldRank;
    rivalName = newRivalName;
    rivalScore = newRivalScore;
    myNewRank = newMyNewRank;
    // The fields above are already overwritten when the opening is refused here, so getMyNewRank()
    // and makeMessage() then answer with the new rank.
    if (!beginOpen(parent, zOrder)) return;
    setAnimation(myImageUrl, rivalImageUrl);
    zoomInButtons(kButtonDelay, true);
    fadeInFilter();
}

// Picks the crown frame and height for a rank; a null crown or glow is skipped. Going from rank 4
// to 3, the player's plate starts with the layout's crown and the rival's with crown3; at the swap
// the player gets crown3 at 73 and the rival, now 4, gets crown4 at 68.
void ModalLayer_i04_FullScreenAnimation_RankingUp::applyCrown(Sprite* crown, Sprite* glow,
                                                              std::int32_t rank, bool atStart) {
    if (rank >= 1 && rank <= 3) {
        if (crown) {
            crown->setPositionY(kCrownY);
            crown->setSpriteFrame("FullScreenAnimation_crown" + std::to_string(rank) + ".png");
        }
        if (atStart && glow) {
            glow->setPositionY(kCrownY);
            glow->setSpriteFrame("FullScreenAnimation_crown3Blur.png");
        }
    } else if (!atStart && crown) {
        crown->setSpriteFrame("FullScreenAnimation_crown4.png");
        crown->setPositionY(kPlainCrownY);
    }
}

void ModalLayer_i04_FullScreenAnimation_RankingUp::fillPlate(const std::string& plate,
                                                             std::int32_t rank,
                                                             const std::string& name,
                                                             std::int32_t score,
                                                             const std::string& imageUrl) {
    // The plate name is the first part of each node path, which lets both plates share this code
    // as long as their children have the same names.
    PlayText::set(findAnimation(plate + "/RankText"), PlayText::withCommas(rank));
    PlayText::set(findAnimation(plate + "/NameText"), name);
    PlayText::set(findAnimation(plate + "/ScoreText"), PlayText::withCommas(score));
    // The cast gives null when the node is absent or is not a sprite, and applyCrown() accepts
    // that.
    applyCrown(dynamic_cast<Sprite*>(findAnimation(plate + "/CrownIcon")),
               dynamic_cast<Sprite*>(findAnimation(plate + "/CrownIconBlur")), rank, true);
    if (Node* holder = findAnimation(plate + "/ThumbnailContainer")) {
        // The avatar layer is built around this placeholder, so without the frame no avatar is
        // added and the holder stays as the layout made it.
        if (Sprite* placeholder = Sprite::createWithSpriteFrameName("GameMenuScene_avatar.png")) {
            if (auto* avatar =
                    RequestImageAndAutoSwitchSpritesLayer::create(imageUrl, placeholder, 0))
                holder->addChild(avatar);
        }
    }
}

void ModalLayer_i04_FullScreenAnimation_RankingUp::setAnimation(const std::string& myImageUrl,
                                                                const std::string& rivalImageUrl) {
    fillPlate("MyPlate", myOldRank, myName, myScore, myImageUrl);
    // The rival starts with the player's new rank, because that is the place the player is taking
    // over. With an old rank of 8 and a new one of 7, the plates read 8 and 7 now and 7 and 8
    // after swapRanks().
    fillPlate("OtherPlate", myNewRank, rivalName, rivalScore, rivalImageUrl);

    fadeInAnimationContainer(false);
    Moves::growRadialContainer(findAnimation("RadialContainer"), 0.2f);
    Moves::spinRadial(findAnimation("RadialContainer/Radial"));
    Moves::dropHeader(findAnimation("Header"));
    Moves::zoomTitleLogo(findAnimation("TitleLogo"));
    Moves::flyBees(findAnimation("BeesContainer"));
    Moves::riseInto(findAnimation("StringImage"), 1.5f);

    if (Node* arrow = findAnimation("MyPlate/Arrow")) {
        auto wobble = [] {
            return Sequence::create(EaseSineInOut::create(ScaleTo::create(0.1f, 0.7f, 1.3f)),
                                    EaseSineInOut::create(ScaleTo::create(0.1f, 1.3f, 0.7f)));
        };
        // One round lasts 1.5 s of rest, three wobbles of 0.2 s and 0.1 s back to normal size, 2.2
        // s in all. The last step restores the scale of 1, so each rest shows the arrow
        // undistorted.
        arrow->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(1.5f), Repeat::create(wobble(), 3),
                             EaseSineInOut::create(ScaleTo::create(0.1f, 1.0f, 1.0f)))));
    }
    Moves::burstAfter(findAnimation("MyPlate/Particle"), 1.0f);
    playSoundAfter(1.1f);

    Node* mine = findAnimation("MyPlate");
    Node* other = findAnimation("OtherPlate");
    if (mine && other) {
        // The plates trade places along arcs that bulge to opposite sides.
        const float d = other->getPositionY() - mine->getPositionY();
        // The player's plate swells to 1.1 while the rival's shrinks to 0.9, as if it passed in
        // front. The ranks change at 0.8 + 1.0 + 0.8 = 2.6 s, which is 0.8 s after the plates have
        // come to rest.
        mine->runAction(Sequence::create(
            DelayTime::create(0.8f),
            Spawn::create(EaseBackInOut::create(BezierBy::create(
                              1.0f, BezierConfig{{0.0f, d}, {70.0f, d / 2}, {70.0f, d / 2}})),
                          Sequence::create(EaseSineOut::create(ScaleTo::create(0.5f, 1.1f)),
                                           EaseSineIn::create(ScaleTo::create(0.5f, 1.0f)))),
            DelayTime::create(0.8f), CallFunc::create([this] { swapRanks(); })));
        other->runAction(Sequence::create(
            DelayTime::create(0.8f),
            Spawn::create(EaseBackInOut::create(BezierBy::create(
                              1.0f, BezierConfig{{0.0f, -d}, {-70.0f, -d / 2}, {-70.0f, -d / 2}})),
                          Sequence::create(EaseSineIn::create(ScaleTo::create(0.5f, 0.9f)),
                                           EaseSineOut::create(ScaleTo::create(0.5f, 1.0f))))));
    }
    for (const char* plate : {"MyPlate", "OtherPlate"}) {
        Node* glow = findAnimation(std::string(plate) + "/CrownIconBlur");
        if (!glow) continue;
        // Hidden until 2.5 s, just before the ranks change at 2.6 s, then spread to five times its
        // size and faded out within one second.
        glow->setVisible(false);
        glow->runAction(Sequence::create(DelayTime::create(2.5f), Show::create(),
                                         EaseQuadraticActionOut::create(Spawn::create(
                                             ScaleTo::create(1.0f, 5.0f), FadeTo::create(1.0f, 0))),
                                         Hide::create()));
    }
}

void ModalLayer_i04_FullScreenAnimation_RankingUp::swapRanks() {
    PlayText::set(findAnimation("MyPlate/RankText"), PlayText::withCommas(myNewRank));
    // The overtaken rival drops to the place right below the player, so the rank is derived here
    // and not passed in.
    PlayText::set(findAnimation("OtherPlate/RankText"), PlayText::withCommas(myNewRank + 1));
    // The glow is null because it was given its frame at the start and only plays its own action
    // now.
    applyCrown(dynamic_cast<Sprite*>(findAnimation("MyPlate/CrownIcon")), nullptr, myNewRank,
               false);
    applyCrown(dynamic_cast<Sprite*>(findAnimation("OtherPlate/CrownIcon")), nullptr, myNewRank + 1,
               false);
}

// Hides both avatars as soon as closing starts, without waiting for the rest of the dialog; a
// holder the layout lacks is skipped.
void ModalLayer_i04_FullScreenAnimation_RankingUp::onCloseStarted() {
    for (const char* path : {"MyPlate/ThumbnailContainer", "OtherPlate/ThumbnailContainer"})
        if (Node* holder = findAnimation(path)) holder->setVisible(false);
}

std::string ModalLayer_i04_FullScreenAnimation_RankingUp::makeMessage() const {
    return AnnouncementText::rankingUp(myNewRank);
}
