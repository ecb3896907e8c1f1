/*
 * Shows one play on screen: it builds the layout and the jar, moves the balls with Box2D and turns
 * the model's changes into pictures, effects and sounds. init makes the controller that owns
 * access to the model, and sceneSetting later builds physics, UI, pools and first balls, in that
 * order. Ball sprites are made once and move between ballsList, the balls in play, and ballsStock,
 * the waiting ones. Each running frame first brings the sprites in line with the model, then steps
 * the physics, then reports time and positions back, and last refreshes the readings.
 */
#include "game/play/GameMainScene.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/Sound.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainUserController.h"
#include "game/play/JarOutline.h"
#include "game/play/PlaySound.h"
#include "game/play/PlayText.h"

using namespace engine;

GameMainScene* GameMainScene::instance_ = nullptr;

namespace {

constexpr const char* kLayoutFile = "GameMainScene/GameMainScene.csb";
constexpr const char* kCutInFile = "GameMainScene/GameMainScene_SpecialWeapon.csb";
constexpr const char* kPhysicsFile = "Physics/GameMainScenePhysics.plist";
// The same table drives preloading in init and unloading in the destructor, so a sound added here
// is covered at both ends.
constexpr const char* kPreloadedEffects[] = {
    Sound::se_04_chainBall,    Sound::se_05_vanishBall,    Sound::se_06_alert30sec,
    Sound::se_07_timeUp,       Sound::se_08_specialWeapon, Sound::se_09_dropBallIntoHole,
    Sound::se_10_tapRareHoney,
};

std::string soundFile(const char* name) {
    return std::string(name) + Sound::extension;
}

// Picture rule of checkBalls.
int pictureTypeOf(const GameMainModel::BallInfo& record) {
    // The order decides: a vanishing ball keeps the selected picture even when its selectEnable is
    // false, and a ball that cannot be selected looks disabled even if selected is still set.
    if (record.vanishing) return CustomPhysicsSprite::Selected;
    if (!record.selectEnable) return CustomPhysicsSprite::Disabled;
    if (!record.selected) return CustomPhysicsSprite::Normal;
    return CustomPhysicsSprite::Selected;
}

// Gives null only for a null parent. The z order applies just to a container made here; one found
// in the layout keeps its own.
Node* childNamed(Node* parent, const char* name, int z = 0) {
    if (!parent) return nullptr;
    if (Node* found = parent->getChildByName(name)) return found;
    // A missing container is made empty so that the play still runs on a partial layout.
    Node* made = Node::create();
    made->setName(name);
    parent->addChild(made, z);
    return made;
}

}  // namespace

GameMainScene* GameMainScene::getInstance() {
    return instance_;
}

Scene* GameMainScene::createSceneWithItemSelectedState(SceneType,
                                                       const ItemSelectedState& itemSelectedState,
                                                       PlayRoutes routes) {
    Scene* scene = Scene::create();
    GameMainScene* layer =
        createWithItemSelectedState(itemSelectedState, nullptr, std::move(routes));
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameMainScene* GameMainScene::createWithItemSelectedState(
    const ItemSelectedState& itemSelectedState, std::shared_ptr<RandomSource> random,
    PlayRoutes routes) {
    auto* scene = new GameMainScene();
    scene->routes_ = std::move(routes);
    if (!scene->init(itemSelectedState, std::move(random))) {
        // The scene is not yet in the autorelease pool, so it is deleted directly. The destructor
        // therefore also runs on a scene whose init stopped early, which is why it checks world
        // and touchListener for null.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameMainScene::GameMainScene() {
    textureAtlasName = kTextureAtlasName;
}

bool GameMainScene::init(const ItemSelectedState& state, std::shared_ptr<RandomSource> random) {
    if (!GameScene_Base::init()) return false;
    controller = std::make_shared<GameMainUserController>(state, std::move(random));
    itemSelectedState = state;
    // update returns at once while this is set, so no frame touches the world, pools or UI before
    // sceneSetting has built them.
    isUpdateSuspended = true;
    lastTotalPoints = getModel().getTotalPoints();
    hud_.startAt(static_cast<int>(getModel().getTimeLeft()), lastTotalPoints);
    CustomPhysicsSprite::GM = 0;
    // The file names are made here, once, so that no frame of the play makes one.
    for (const char* name : kPreloadedEffects)
        AudioSystem::getInstance().preloadEffect(PlaySound::file(name));
    // This sound is not in kPreloadedEffects, so just its file name is prepared; it is neither
    // preloaded here nor unloaded by the destructor.
    PlaySound::file(Sound::se_13_lastBonus);
    instance_ = this;
    return true;
}

GameMainScene::~GameMainScene() {
    // A newer scene may have registered itself before this one is destroyed; the comparison keeps
    // its pointer in place.
    if (instance_ == this) instance_ = nullptr;
    if (touchListener) {
        if (Director* d = Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(touchListener);
        touchListener->release();
        touchListener = nullptr;
    }
    hud_.stop();
    for (auto& s : ballsList) s->unscheduleUpdate();
    for (auto& s : ballsStock) s->unscheduleUpdate();
    // Bodies must go while the world still exists and while the lists still reach their sprites,
    // so this comes before the clears and before world.reset().
    clearBodies();
    ballsList.clear();
    ballsStock.clear();
    pools_.clear();
    specialWeaponVictims.clear();
    if (world) PhysicsShapeCache::getInstance()->removeAllShapes();
    world.reset();
    dispose(kTextureAtlasName);
    for (const char* name : kPreloadedEffects)
        AudioSystem::getInstance().unloadEffect(soundFile(name));
}

// Box2D frees a body on DestroyBody, so each pointer to it is set to null straight after. A second
// call then finds nothing left to destroy.
void GameMainScene::clearBodies() {
    if (!world) return;
    for (auto* list : {&ballsList, &ballsStock}) {
        for (auto& s : *list) {
            if (b2Body* body = s->getB2Body()) {
                world->DestroyBody(body);
                s->setB2Body(nullptr);
            }
        }
    }
    if (jarBody) {
        world->DestroyBody(jarBody);
        jarBody = nullptr;
    }
}

// Valid only after init has made the controller.
GameMainModel& GameMainScene::getModel() const {
    return *controller->getModel();
}

void GameMainScene::sceneSetting(const std::string& name) {
    if (name == kTextureAtlasName) {
        // The steps depend on one another: the jar body and the ball bodies need the world, the
        // pools need the containers made by createUI, and the first balls need sprites from the
        // stock.
        scheduleOnce(
            [this](float) {
                initPhysics();
                createUI();
                createPools();
                createBallsInInit();
                uiBuilt_ = true;
                // The loading screen's callback runs on its own timing and may ask for the start
                // before the UI is there; a start left pending is made now.
                if (startPending_) startGame();
            },
            0.3f, "GameMainScene_setting");
    }
    LoadingFullScreen_out([this] { startGame(); });
}

void GameMainScene::initPhysics() {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kPhysicsFile);
    // Gravity is zero, so balls move only through the velocities and forces given to their bodies
    // and through contacts.
    world = std::make_unique<b2World>(b2Vec2(0, 0));
}

// Null is a normal answer, both before createUI has set ui and for a node the layout lacks, so
// callers check the result.
Node* GameMainScene::find(const std::string& path) const {
    return ui ? findNodeByPath(ui, path) : nullptr;
}

void GameMainScene::createUI() {
    root = LayoutLoader::createNode(kLayoutFile);
    if (!root) {
        root = Node::create();
        root->setContentSize({640, 960});
    }
    addChild(root, 0, "GameMainScene_root");
    // The layout's root may itself be the UI node or may hold it as a child; if neither is so, an
    // empty one is made.
    ui = root->getName() == "GameMainScene_UI" ? root : root->getChildByName("GameMainScene_UI");
    if (!ui) ui = childNamed(root, "GameMainScene_UI");

    bg = find("GameMainScene_BG");
    ballsContainer = childNamed(ui, "GameMainScene_ballsContainer", 1);
    effectsContainer = childNamed(ui, "GameMainScene_effectsContainer", 2);
    if (effectsContainer->getContentSize().width <= 0) effectsContainer->setContentSize({640, 960});
    // Later code, such as createPools and the bear cut-in below, fetches these by name and uses
    // them without a null check, so each must exist from here on.
    for (const char* c :
         {"DrawNodeContainer", "ChainCoinsContainer", "AddingPointsTextContainer",
          "HexEffectsContainer", "BurstEffectsContainer", "SpecialWeaponTargetsContainer",
          "FlyCoinsContainer", "PreBallsContainer", "SpecialWeaponBearContainer"}) {
        childNamed(effectsContainer, c);
    }
    preBallsContainer = effectsContainer->getChildByName("PreBallsContainer");
    comboText = find("GameMainScene_effectsContainer/ComboText");
    if (comboText) {
        // After the renaming, a search for ComboText no longer finds this node; use the comboText
        // member or the new name.
        comboText->setName("GameMainScene_comboCountsLogo");
        comboText->setVisible(false);
    }

    // The jar: its walls are one static body shaped like the picture.
    if (world) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec2 p = bg ? bg->getPosition() : Vec2{320, 480};
        // Layout positions are in points and Box2D works in metres, hence the division. The
        // picture then takes the shape's anchor point, so that it lines up with the walls around
        // the body's origin.
        def.position.Set(p.x / CustomPhysicsSprite::kPointsPerMetre,
                         p.y / CustomPhysicsSprite::kPointsPerMetre);
        jarBody = world->CreateBody(&def);
        PhysicsShapeCache::getInstance()->addFixturesToBody(jarBody, "GameMainScene_BG");
        if (bg)
            bg->setAnchorPoint(
                PhysicsShapeCache::getInstance()->anchorPointForShape("GameMainScene_BG"));
    }

    AudioSystem::getInstance().stopBackgroundMusic();
    AudioSystem::getInstance().playBackgroundMusic(soundFile(Sound::bgm_03_gamePlaying), true);

    // The hole and its flash.
    dust = find("GameMainScene_dust");
    dustBlur = effectsContainer->getChildByTag<Sprite>(1);
    if (!dustBlur) {
        dustBlur = Sprite::createWithSpriteFrameName("GameMainScene_dust_blur.png");
        // A missing frame gives a blank sprite instead of null, so dustBlur can be used without a
        // check.
        if (!dustBlur) dustBlur = Sprite::create();
        dustBlur->setBlendMode(BlendMode::Additive);
        dustBlur->setPosition(Director::getInstance()->getWinSize().width * 0.5f,
                              Director::getInstance()->getWinSize().height * 0.5f);
        dustBlur->setVisible(false);
        effectsContainer->addChild(dustBlur, 0, 1);
    }

    hud_.create([this](const char* path) { return find(path); }, getModel().getDefaultTimeLeft());
    for (const char* n : {"Header_fever", "Footer_fever", "GameMainScene_BGEffectsContainer"}) {
        if (Node* node = find(n)) node->setVisible(false);
    }
    for (const char* n : {"LogoContainer_READY", "LogoContainer_GO", "LogoContainer_TIMEUP",
                          "LogoContainer_LASTBONUS"}) {
        if (Node* node = find(n)) node->setVisible(false);
    }
    if (Node* f = find("GameMainScene_blackFilter_ready")) f->setVisible(true);
    if (Node* f = find("GameMainScene_blackFilter_timeUp")) f->setVisible(false);
    if (Node* t = find("GameMainScene_effectsContainer/AddTime_fever/Text")) {
        PlayText::set(t,
                      PlayText::prefixed("+", std::to_string(getModel().getFeverModeGainTime())));
    }
    for (const char* n : {"GameMainScene_effectsContainer/AddTime_fever",
                          "GameMainScene_effectsContainer/AddTime_item"}) {
        if (Node* node = find(n)) node->setVisible(false);
    }

    // Special weapon button and its charge ring.
    specialWeaponButton = dynamic_cast<ui::Button*>(find("GameMainScene_specialWeaponButton"));
    if (specialWeaponButton) {
        specialWeaponButtonPosition = specialWeaponButton->getPosition();
        specialWeaponButton->setPressedActionEnabled(true);
        // The button starts dull and deaf to touches, since a new play has no charge.
        specialWeaponButton->setTouchEnabled(false);
        specialWeaponButton->setBright(false);
        specialWeaponButton->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) {
            touchEvent_specialWeaponButton(sender, static_cast<int>(type));
        });
        specialWeaponRing = specialWeaponButton->getChildByTag<ProgressTimer>(2);
        if (!specialWeaponRing) {
            Sprite* ring =
                Sprite::createWithSpriteFrameName("GameMainScene_specialWeapon_progress.png");
            specialWeaponRing = ProgressTimer::create(ring ? ring : Sprite::create());
            specialWeaponRing->setType(ProgressTimer::Type::Radial);
            const Size s = specialWeaponButton->getContentSize();
            specialWeaponRing->setPosition(s.width * 0.5f, s.height * 0.5f);
            specialWeaponButton->addChild(specialWeaponRing, 1, 2);
        }
        // The model caps the charge at its threshold, so the ring gets 0 to 100: 30 points of a
        // threshold of 40 show as 75.
        specialWeaponRing->setPercentage(getModel().getSpecialWeaponChargedPercent());
    }
    pauseButton = dynamic_cast<ui::Button*>(find("GameMainScene_pauseButton"));
    if (pauseButton) {
        pauseButton->setPressedActionEnabled(true);
        pauseButton->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) {
            touchEvent_pauseButton(sender, static_cast<int>(type));
        });
    }

    chainLineView_.create(effectsContainer, getModel().getCoinsChainThreshold());

    // The bear cut-in.
    specialWeaponBear = effectsContainer->getChildByName("SpecialWeaponBearContainer");
    if (specialWeaponBear->getChildren().empty()) {
        if (Node* cutIn = LayoutLoader::createNode(kCutInFile)) specialWeaponBear->addChild(cutIn);
    }
    // Stays null when the cut-in layout could not be loaded, so check it before use.
    specialWeaponCutIn = specialWeaponBear->getChildren().empty()
                             ? nullptr
                             : specialWeaponBear->getChildren().front();
    specialWeaponBear->setVisible(false);

    setChainUI();
    presetDialogs();
}

void GameMainScene::createPools() {
    Node* add = effectsContainer->getChildByName("AddingPointsTextContainer");
    Node* hex = effectsContainer->getChildByName("HexEffectsContainer");
    Node* burst = effectsContainer->getChildByName("BurstEffectsContainer");
    Node* targets = effectsContainer->getChildByName("SpecialWeaponTargetsContainer");
    Node* coins = effectsContainer->getChildByName("FlyCoinsContainer");
    // Both lists get room for the full stock, because any share of the sprites may be in either
    // one; moving them during the play then needs no new memory.
    ballsStock.reserve(kBallStockSize);
    ballsList.reserve(kBallStockSize);
    for (int i = 0; i < kBallStockSize; ++i) {
        CustomPhysicsSprite* ball = CustomPhysicsSprite::create();
        // A failed creation just leaves a smaller stock, which createBall copes with.
        if (!ball) break;
        ballsContainer->addChild(ball, 1);
        ball->initWithWorldAndView(world.get(), this);
        ballsStock.emplace_back(ball);
    }
    PlayEffectPools::Containers containers;
    containers.balls = ballsContainer;
    containers.addingPoints = add;
    containers.hexEffects = hex;
    containers.burstEffects = burst;
    containers.specialWeaponTargets = targets;
    containers.flyCoins = coins;
    pools_.create(containers);
    vanishSprites_.reserve(kBallStockSize);
    specialWeaponVictims.reserve(kBallStockSize);
}

void GameMainScene::createBallsInInit() {
    for (const auto& record : getModel().peekBallsInfoList()) createBall(*record);
}

void GameMainScene::createBall(const GameMainModel::BallInfo& ballInfo) {
    if (ballsStock.empty()) return;  // sized for the play; an empty stock leaves the ball unseen
    // The reference is copied before pop_back, so the sprite stays held while it is in neither
    // list.
    RefPtr<CustomPhysicsSprite> sprite = ballsStock.back();
    ballsStock.pop_back();
    sprite->setUp(ballInfo);
    // The model starts refills just beyond the screen's edge, where the jar is walled: each
    // enters at the nearest free place inside the wall instead, keeping its push inwards.
    if (world) {
        JarOutline jar;
        if (bg) jar.centre = bg->getPosition();
        if (auto entry = jarEntryPoint(jar, sprite->getPosition(), *world, sprite->getB2Body()))
            sprite->setPosition(*entry);
    }
    // New sprites join at the end, as new records do in the model's list.
    ballsList.push_back(sprite);
}

void GameMainScene::pushBallIntoPool(CustomPhysicsSprite* sprite) {
    auto it = std::find_if(ballsList.begin(), ballsList.end(),
                           [sprite](const auto& s) { return s.get() == sprite; });
    // A sprite that is not in play is ignored, so returning it twice does not put it into the
    // stock twice.
    if (it == ballsList.end()) return;
    RefPtr<CustomPhysicsSprite> keep = *it;
    ballsList.erase(it);
    // Returned sprites go to the front and new ones are taken from the back, so a sprite is
    // handed out again only long after its vanish animation has ended.
    ballsStock.insert(ballsStock.begin(), keep);
}

// Searches only the balls in play: the answer is null once a sprite has gone back to the stock, or
// if the stock was empty when its ball was made.
CustomPhysicsSprite* GameMainScene::getBallAtId(int id) const {
    for (const auto& s : ballsList) {
        if (s->getId() == id) return s.get();
    }
    return nullptr;
}

void GameMainScene::changeTextureOfBall(const GameMainModel::BallInfo& record, int textureType) {
    CustomPhysicsSprite* sprite = getBallAtId(record.id);
    if (!sprite) return;
    // checkBalls calls this for every ball on every frame; without the early return, a selected
    // ball would restart its animation each time.
    if (sprite->getBallTextureType() == textureType && sprite->getNumber() == record.number) return;
    sprite->setNumber(record.number);
    sprite->changeTexture(textureType, static_cast<int>(record.type));
    if (textureType == CustomPhysicsSprite::Selected) sprite->selectedAnimation(this);
}

void GameMainScene::checkBalls() {
    GameMainModel& model = getModel();
    // Fetching empties the model's list, so each vanish is shown once. The local copy also keeps
    // the records alive until the animation call at the end.
    const GameMainModel::BallInfoList vanish = model.getVanishAnimationBallsInfoList();
    vanishSprites_.clear();
    for (const auto& record : vanish) {
        changeTextureOfBall(*record, pictureTypeOf(*record));
        // Looked up before the sprite is returned, since getBallAtId would no longer find it.
        // Records still present, such as balls showing 1 under the special weapon, keep their
        // sprite in play.
        CustomPhysicsSprite* sprite = getBallAtId(record->id);
        if (sprite && !record->presence) pushBallIntoPool(sprite);
        // A null is stored too, so that entry n of vanishSprites_ always belongs to record n of
        // the vanish list.
        vanishSprites_.push_back(sprite);
    }
    const int added = model.getAddBallsNumber();
    if (added > 0) {
        const auto& list = model.peekBallsInfoList();
        // The new records are the last ones: with 50 in the list and 5 added, sprites are made for
        // indexes 45 to 49. The comparison keeps the unsigned subtraction from wrapping round.
        const std::size_t from =
            list.size() > static_cast<std::size_t>(added) ? list.size() - added : 0;
        for (std::size_t i = from; i < list.size(); ++i) createBall(*list[i]);
    }
    for (const auto& record : model.peekBallsInfoList())
        changeTextureOfBall(*record, pictureTypeOf(*record));
    drawLineOnSelectedBalls();
    if (!vanish.empty()) setDestroyBallsAnimation(vanish, vanishSprites_);
}

void GameMainScene::update(float dt) {
    if (isUpdateSuspended) return;
    // Touches may have removed balls since the last frame, so the sprites are matched to the model
    // before their positions are reported.
    checkBalls();
    if (!isPhysicsStopped && world) {
        // The physics advances a fixed 1/60 s per frame with 8 velocity and 3 position iterations,
        // whatever dt is, while the model's clock receives the real dt.
        world->Step(1.0f / 60.0f, 8, 3);
        // Sprites take their places from the bodies first, so the model is told the result of this
        // step and not of the one before.
        for (auto& s : ballsList) s->syncFromBody();
        if (!isModelStopped && isPlaying) controller->sendDtAndBalls(dt, ballsList);
    }
    // These checks follow the model's step and so read this frame's values; balls it has just
    // created get their sprites in the next frame's checkBalls.
    checkTime();
    checkCenter();
    checkCombo();
    checkChainPoints();
    checkEnableSpecialWeapon();
}

void GameMainScene::playEffect(const char* name) {
    PlaySound::playEffect(name);
}
