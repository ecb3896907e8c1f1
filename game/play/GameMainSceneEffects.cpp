// The play scene's visual answer to the model: the chain line (PlayChainLineView), the vanish
// choreography, points pop-ups, flying coins, the combo counter and the fever gauge.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/RandomSource.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/Sound.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"
#include "game/play/GameMainUserController.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

// Flying coins end at this fixed point in their parent's coordinates, wherever the counter label
// itself stands.
constexpr Vec2 kCoinsCounter{517, 875};

float clampf(float v, float lo, float hi) {
    return std::min(hi, std::max(lo, v));
}

}  // namespace

// Rebuilds the line from the model's present selection and the controller's last touch point.
void GameMainScene::drawLineOnSelectedBalls() {
    chainLineView_.draw(getModel(), controller->getTouchPoint());
}

// Plays one vanish batch and then announces the points it earned. Records and sprites are paired
// by index. The first record's type picks the choreography for the whole batch, and the last
// record's position places the pop-up unless the case moves it to the hole. Each case also sets
// how long the pop-up waits, so that it appears as the balls finish.
void GameMainScene::setDestroyBallsAnimation(const GameMainModel::BallInfoList& records,
                                             const std::vector<CustomPhysicsSprite*>& sprites) {
    if (records.empty()) return;
    const std::size_t n = records.size();
    // The sprite list may be shorter than the records or hold nulls; both come back as null, and
    // the loops below skip that ball.
    auto spriteAt = [&](std::size_t k) { return k < sprites.size() ? sprites[k] : nullptr; };
    // A lone record takes this path whatever its vanish type says: the ball goes to the hole, and
    // no points or message follow.
    if (n == 1) {
        if (CustomPhysicsSprite* s = spriteAt(0)) s->vanishAnimation_towardDust(this);
        return;
    }
    const GameMainModel::BallInfo& first = *records.front();
    const GameMainModel::BallInfo& last = *records.back();
    Vec2 p{last.x, last.y};
    float delay = 0;
    int message = 0;
    // Pop-ups for the hole-centred cases start 30 below the hole, or at (320, 450) when the layout
    // has no hole node.
    const Vec2 belowHole = (dust ? dust->getPosition() : Vec2{320, 480}) + Vec2{0, -30};
    using Kind = GameMainModel::VanishAnimationType;

    switch (first.vanishAnimationType) {
        case Kind::Merge:
            // Balls collapse along the chain, each into its successor, and the last one stays and
            // bounces. With four balls, 0 goes to 1, 1 to 2, 2 to 3, and ball 3 bounces after a
            // pop-up delay of 3 * 0.02 = 0.06 s.
            for (std::size_t k = 0; k < n; ++k) {
                CustomPhysicsSprite* s = spriteAt(k);
                if (!s) continue;
                if (k + 1 == n)
                    s->changeAnimation_bounce(this, static_cast<int>(k));
                else
                    s->vanishAnimation_towardNextBall(this, spriteAt(k + 1), static_cast<int>(k));
            }
            delay = (n - 1) * 0.02f;
            message = 1;
            break;
        case Kind::Erase:
            for (std::size_t k = 0; k < n; ++k) {
                CustomPhysicsSprite* s = spriteAt(k);
                const GameMainModel::BallInfo& r = *records[k];
                if (!s) continue;
                if (r.coinsNumber > 0) {
                    // The square root bunches the later bursts closer together: ball 1 releases
                    // its coins after 0.2 s, ball 4 after 0.9 s, ball 9 after 1.6 s.
                    flyCoinsAnimation(std::sqrt(static_cast<float>(k)) * 0.7f - 0.5f, r.coinsNumber,
                                      s->getPosition(), false);
                }
                // Every ball before the last explodes. The last one explodes too unless its record
                // is still present, in which case the sprite stays in play and gets the bounce
                // instead.
                if (k + 1 < n)
                    s->vanishAnimation_explosion(this, static_cast<int>(k), true);
                else if (r.presence)
                    s->changeAnimation_bounceWithExplosion(this, static_cast<int>(k));
                else
                    s->vanishAnimation_explosionLast(this, static_cast<int>(k));
            }
            // The pop-up follows the explosions down the chain: five balls give 4 * 0.06 + 0.05 =
            // 0.29 s.
            delay = (n - 1) * 0.06f + 0.05f;
            // The praise picture depends on the chain length the model recorded, not on the number
            // of records here: up to 4 gives 2, 5 or 6 gives 3, 7 or 8 gives 4, and 9 or more
            // gives 5.
            message = first.chainLength < 5    ? 2
                      : first.chainLength <= 6 ? 3
                      : first.chainLength <= 8 ? 4
                                               : 5;
            break;
        case Kind::Subtraction: {
            const bool atLastBonus = first.atLastBonus;
            // Record 0 is the subtraction ball itself; the others are the balls it hit. A hit ball
            // that is still present just brightens, and one that is gone explodes and pays its
            // coins.
            for (std::size_t k = 0; k < n; ++k) {
                CustomPhysicsSprite* s = spriteAt(k);
                const GameMainModel::BallInfo& r = *records[k];
                if (!s) continue;
                if (k == 0) {
                    s->stopAllActions();
                    if (atLastBonus)
                        s->vanishAnimation_explosionSubtractionBallAtLastBonus(this, 0);
                    else
                        s->vanishAnimation_explosionSubtractionBall(this, 0);
                } else if (r.presence) {
                    s->changeAnimation_bright(this);
                } else {
                    // The last argument is true for every third ball (1, 4, 7 and so on), so a
                    // large batch does not treat all its explosions alike.
                    if (atLastBonus)
                        s->vanishAnimation_explosionAtLastBonus(this, 2, k % 3 == 1);
                    else
                        s->vanishAnimation_explosion(this, 5, k % 3 == 1);
                    if (r.coinsNumber > 0) {
                        flyCoinsAnimation(atLastBonus ? 0.1f : 0.3f, r.coinsNumber,
                                          s->getPosition(), true);
                    }
                }
            }
            // During the last bonus this batch drives the script onward: after 2.5 s
            // lastBonusCheck launches the next leftover or moves to the results. Without this call
            // the play would stay here.
            if (atLastBonus) {
                runAction(Sequence::create(DelayTime::create(2.5f),
                                           CallFunc::create([this] { lastBonusCheck(); })));
            }
            p = belowHole;
            delay = 0.5f;
            break;
        }
        case Kind::SpecialWeapon: {
            // The flag is raised by the weapon button or by a last-bonus launch, and is used up
            // here. A weapon batch that arrives without it plays nothing and shows no points.
            if (!isSpecialWeaponFired) return;
            isSpecialWeaponFired = false;
            specialWeaponVictims.clear();
            for (std::size_t k = 0; k < n; ++k) {
                CustomPhysicsSprite* s = spriteAt(k);
                const GameMainModel::BallInfo& r = *records[k];
                // Balls whose record is still present survive the weapon and are left out of the
                // victims.
                if (!s || r.presence) continue;
                s->setPresence(false);
                // The list holds counted references, so the sprites stay alive through the
                // one-second wait before they burst.
                specialWeaponVictims.emplace_back(s);
                if (r.coinsNumber > 0)
                    flyCoinsAnimation(2.4f, r.coinsNumber, s->getPosition(), true);
            }
            // The bear cut-in, then the victims burst one after another under their targets.
            if (specialWeaponBear) {
                specialWeaponBear->setVisible(true);
                if (specialWeaponCutIn) {
                    if (LayoutTimeline* timeline = LayoutLoader::createTimeline(
                            "GameMainScene/GameMainScene_SpecialWeapon.csb")) {
                        // The callback gets its own copy of the node pointer and so does not
                        // depend on the scene object.
                        Node* bear = specialWeaponBear;
                        timeline->setLastFrameCallFunc([bear] { bear->setVisible(false); });
                        specialWeaponCutIn->stopAllActions();
                        specialWeaponCutIn->runAction(timeline);
                        timeline->gotoFrameAndPlay(0, false);
                    } else {
                        // Without the timeline file the bear simply stands for 2 s and is then
                        // hidden; the same fallback serves a layout without the cut-in node.
                        specialWeaponBear->runAction(
                            Sequence::create(DelayTime::create(2.0f), Hide::create()));
                    }
                } else {
                    specialWeaponBear->runAction(
                        Sequence::create(DelayTime::create(2.0f), Hide::create()));
                }
            }
            playEffect(Sound::se_08_specialWeapon);
            if (specialWeaponButton) specialWeaponButton->setBright(false);
            // The burst waits 1 s so that the cut-in is seen first. The victims are then handled
            // in one pass, staggered by their index.
            runAction(Sequence::create(
                DelayTime::create(1.0f), CallFunc::create([this] {
                    for (std::size_t i = 0; i < specialWeaponVictims.size(); ++i) {
                        CustomPhysicsSprite* s = specialWeaponVictims[i].get();
                        s->vanishAnimation_explosionSpecialWeapon(this, static_cast<int>(i) + 25,
                                                                  i % 2 == 0);
                        Node* target = pools_.popSpecialWeaponTargetIntoPool();
                        // When the pool has no target left, the victim still bursts, just without
                        // a marker.
                        if (!target) continue;
                        Node* parent = target->getParent();
                        // Ball and target can have different parents, so the position goes through
                        // world space; a node without a parent is taken to be in world space
                        // already.
                        const Vec2 worldPoint =
                            s->getParent() ? s->getParent()->convertToWorldSpace(s->getPosition())
                                           : s->getPosition();
                        target->setPosition(parent ? parent->convertToNodeSpace(worldPoint)
                                                   : worldPoint);
                        target->setScale(0);
                        target->stopAllActions();
                        // Victim i waits i * 0.02 s, so number 10 starts 0.2 s late. Its target
                        // then grows for 0.6 s, holds for 0.2 s, fades for 0.1 s and goes back to
                        // the pool.
                        target->runAction(
                            Sequence::create(DelayTime::create(i * 0.02f),
                                             EaseBackOut::create(ScaleTo::create(0.6f, 1.0f)),
                                             DelayTime::create(0.2f), FadeTo::create(0.1f, 0),
                                             CallFunc::create([this, target] {
                                                 pools_.pushSpecialWeaponTargetIntoPool(target);
                                             })));
                        if (Node* inner = target->getChildByTag(1)) {
                            // The spin below repeats forever, so a target borrowed again may still
                            // be turning; stopping it first keeps two spins from adding up.
                            inner->stopAllActions();
                            inner->setRotation(i * 30.0f);
                            inner->runAction(RepeatForever::create(RotateBy::create(0.3f, 90)));
                        }
                    }
                    specialWeaponVictims.clear();
                })));
            if (getModel().isAtLastBonus() || isLastBonusStarted) {
                // The last bonus continues after 4 s, by which time the burst at 1 s has had time
                // to play out.
                runAction(Sequence::create(DelayTime::create(4.0f),
                                           CallFunc::create([this] { lastBonusCheck(); })));
            }
            p = belowHole;
            delay = 1.5f;
            break;
        }
        case Kind::Shuffle:
            for (std::size_t k = 0; k < n; ++k) {
                if (CustomPhysicsSprite* s = spriteAt(k))
                    s->vanishAnimation_towardDustAll(this, static_cast<int>(k));
            }
            // A shuffle earns nothing, so it leaves before the points check.
            return;
    }
    checkPointsAndPopup(p.x, p.y, delay, message);
}

// Compares the model's total with the one last announced and, if it grew, sends the difference up
// as a flying text. A batch that brought no points shows neither text nor message.
void GameMainScene::checkPointsAndPopup(float x, float y, float delay, int message) {
    const int score = getModel().getTotalPoints();
    gainedPoints = score - lastTotalPoints;
    if (score <= lastTotalPoints) return;
    const int shown = static_cast<int>(PlayText::parseNumber(PlayText::get(totalPointsText)));
    // Sizes the count-up to take about 60 steps from what the label reads now. From 1,000 to 4,000
    // the step is 50; a gap under 60 would divide to 0, so the step is at least 1.
    pointsCountUpStep = std::max(1, (score - shown) / 60);
    lastTotalPoints = score;

    if (ui::TextBMFont* text = pools_.popAddingPointsTextIntoPool()) {
        text->stopAllActions();
        text->setString(PlayText::prefixed("+", PlayText::withCommas(gainedPoints)));
        text->setScale(0.7f);
        // The clamp keeps the text on screen for balls at the edges: its x ends up between 70 and
        // 550.
        text->setPosition(clampf(x, 80, 560) - 10, y);
        text->setOpacity(0);
        const Vec2 scorePoint = totalPointsText ? totalPointsText->getPosition() : Vec2{320, 900};
        Vec2 target{scorePoint.x - 70, scorePoint.y};
        if (totalPointsText && totalPointsText->getParent() && text->getParent()) {
            // The goal lies 70 left of the score label and is converted from the label's parent to
            // the text's parent, because MoveTo works in the text's own parent space.
            target = text->getParent()->convertToNodeSpace(
                totalPointsText->getParent()->convertToWorldSpace(target));
        }
        // The text waits, rises for 0.5 s, holds for 0.5 s and flies for 0.6 s, so the score
        // counter gets its new target 1.6 s after the delay. The total is captured by value, which
        // lets overlapping pop-ups each deliver their own. Returning the text comes last, since
        // the pool may lend it out again at once.
        text->runAction(Sequence::create(
            DelayTime::create(delay),
            Spawn::create(EaseBackOut::create(MoveBy::create(0.5f, Vec2{0, 60})),
                          EaseCubicActionIn::create(FadeTo::create(0.5f, 255))),
            DelayTime::create(0.5f),
            Spawn::create(EaseQuadraticActionInOut::create(MoveTo::create(0.6f, target)),
                          ScaleTo::create(0.6f, 0.5f),
                          Sequence::create(FadeTo::create(0.5f, 255), FadeTo::create(0.1f, 0))),
            CallFunc::create([this, score] { DelaySetTotalPoints(score); }),
            CallFunc::create([this, text] { pools_.pushAddingPointsTextIntoPool(text); })));
    }
    // Message 0 means no picture; the cases that leave it at 0 show points alone.
    if (message >= 1 && message <= 5) {
        if (Sprite* m = pools_.popMessageAtReleaseBallIntoPool()) {
            m->stopAllActions();
            m->setSpriteFrame(
                PlayText::prefixed("GameMainScene_messageAtReleaseBall_", std::to_string(message)) +
                ".png");
            m->setPosition(clampf(x, 120, 520) - 10, y + 70);
            m->setOpacity(0);
            m->runAction(Sequence::create(
                DelayTime::create(delay),
                Spawn::create(EaseBackOut::create(MoveBy::create(0.5f, Vec2{0, 60})),
                              FadeTo::create(0.5f, 255)),
                FadeTo::create(0.2f, 0),
                CallFunc::create([this, m] { pools_.pushMessageAtReleaseBallIntoPool(m); })));
        }
    }
}

void GameMainScene::DelaySetTotalPoints(int points) {
    // Pop-ups have different delays and can land out of order. If 800 arrives before 500, the
    // target stays at 800 and the counter does not run backwards.
    displayedPointsTarget = std::max(displayedPointsTarget, points);
}

// The label's own text is the counter's state: each call parses it, adds one step and writes it
// back. The step is capped at the target, so 1,000 with a step of 50 and a target of 1,030 shows
// 1,030.
void GameMainScene::updateTotalPoints(float) {
    if (!totalPointsText) return;
    const long long shown = PlayText::parseNumber(totalPointsText->getString());
    if (shown < displayedPointsTarget) {
        const long long next =
            std::min<long long>(displayedPointsTarget, shown + pointsCountUpStep);
        totalPointsText->setString(PlayText::withCommas(next));
    }
}

// Sends coins to the counter 0.1 s apart. The random factor is drawn once per call, so the coins
// of one ball share a speed while different balls spread out.
void GameMainScene::flyCoinsAnimation(float delay, int count, Vec2 from, bool randomSpeed) {
    const float f =
        randomSpeed
            ? 1.0f + static_cast<float>(engine::RandomSource::instance().uniformInt(0, 10)) / 10.0f
            : 1.0f;
    for (int i = 0; i < count; ++i) {
        Node* coin = pools_.popFlyCoinIntoPool();
        // An empty pool ends the burst; coins that do not fly do not add to the label.
        if (!coin) return;
        coin->stopAllActions();
        coin->setPosition(from);
        coin->setOpacity(0);
        coin->setVisible(false);
        coin->runAction(Sequence::create(
            DelayTime::create(delay + i * 0.1f), Show::create(),
            Spawn::create(
                EaseQuadraticActionInOut::create(MoveTo::create(f * 0.6f, kCoinsCounter)),
                Sequence::create(FadeTo::create(f * 0.5f, 255), FadeTo::create(f * 0.1f, 0))),
            CallFunc::create([this, coin] {
                Node* counter = coinsCountText ? static_cast<Node*>(coinsCountText) : nullptr;
                if (counter) {
                    // Each landing coin adds one to whatever the label reads at that moment, so
                    // bursts from several balls can overlap without losing count.
                    const long long n = PlayText::parseNumber(PlayText::get(counter));
                    PlayText::set(counter, PlayText::withCommas(n + 1));
                }
                pools_.pushFlyCoinIntoPool(coin);
            })));
    }
}

// Reacts only to a change. A rise rewrites and shows the label, a fall to 0 hides it, and a fall
// to another value leaves the text as it was.
void GameMainScene::checkCombo() {
    const int combo = getModel().getComboCounts();
    if (combo == shownComboCounts) return;
    if (comboText) {
        if (combo > shownComboCounts) {
            PlayText::set(comboText, std::to_string(combo) + "コンボ");
            comboText->setVisible(true);
        } else if (combo == 0) {
            comboText->setVisible(false);
        }
    }
    shownComboCounts = combo;
}

void GameMainScene::setChainUI() {
    const float percent = getModel().getFeverPoints();
    if (chainGauge) chainGauge->setPercent(percent);
    if (isFeverShown) {
        // The waves slide with the gauge: 100 percent puts them at x = 0, 50 at -400 and 0 at
        // -800.
        const float x = (100.0f - percent) * 0.01f * -800.0f;
        if (headerWaves) headerWaves->setPositionX(x);
        if (footerWaves) footerWaves->setPositionX(x);
    }
    if (percent != shownFeverPercent) {
        shownFeverPercent = percent;
        // Outside fever a change to a gauge above zero blinks the light three times, 0.6 s in all.
        // During fever the light belongs to the endless pulse that setBonusModeIn started, which
        // this must not stop.
        if (!isFeverShown && percent > 0 && chainLight) {
            chainLight->stopAllActions();
            chainLight->setOpacity(0);
            chainLight->setVisible(true);
            chainLight->runAction(Repeat::create(
                Sequence::create(EaseCubicActionInOut::create(FadeTo::create(0.1f, 255)),
                                 EaseCubicActionInOut::create(FadeTo::create(0.1f, 0))),
                3));
        }
    }
}
