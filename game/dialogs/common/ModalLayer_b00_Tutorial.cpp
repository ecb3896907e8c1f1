/*
 * Runs a picture guide on two page layouts that swap the roles of current and other. open() resets
 * both through initPages(); an arrow touch goes to updatePages(), which fills the other layout,
 * then to pagesAnimation(), whose end callback swaps the pointers and advances pageNumber. Until
 * that callback runs, pageNumber still names the page sliding out and nextNumber_ the one
 * arriving. The touch handler for closing stores the finished flag, while close() animates and
 * later empties the containers.
 */
#include "game/dialogs/common/ModalLayer_b00_Tutorial.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/app/UserDataKeys.h"
#include "game/play/PlayText.h"

using namespace engine;

ModalLayer_b00_Tutorial* ModalLayer_b00_Tutorial::_instance = nullptr;

namespace {

constexpr const char* kWindow = "PageContainer/Window/";
constexpr int kPictureTag = 1;
constexpr int kHeaderTag = 2;

// A null page gives null instead of a search, so callers need to test only the result.
Node* child(Node* page, const char* name) {
    return page ? findNodeByPath(page, name) : nullptr;
}

void setShown(Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

}  // namespace

ModalLayer_b00_Tutorial* ModalLayer_b00_Tutorial::create() {
    return createAutoreleased<ModalLayer_b00_Tutorial>();
}
ModalLayer_b00_Tutorial* ModalLayer_b00_Tutorial::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_b00_Tutorial::~ModalLayer_b00_Tutorial() {
    forget(_instance, this);
}

std::string ModalLayer_b00_Tutorial::pagePicture(int page) {
    return "TutorialParts/TutorialParts_page" + std::to_string(page) + ".png";
}

// Page 3 gives "3/6"; page 7 lies past kCountedPages and gives an empty text, as does anything
// below 1.
std::string ModalLayer_b00_Tutorial::indexText(int page) {
    if (page < 1 || page > kCountedPages) return "";
    return std::to_string(page) + "/" + std::to_string(kCountedPages);
}

const char* ModalLayer_b00_Tutorial::caption(int page) {
    // The array's size is tied to kPages: raising kPages without adding a caption would leave a
    // null pointer at the end, and a caption too many would not compile.
    static constexpr std::array<const char*, kPages> captions{
        "数字のハニーをなぞってつなげよう！\n合計がちょうど10になると消えるよ",
        "10より小さいところで指をはなすと\n最後のハニーにまとまって大きくなるよ",
        "5個以上つなげて消すとレアハニーが残るよ\nタップすると、ほかの数字がぜんぶ下がる！",
        "まん中の穴を1秒おしつづけると\nハニーがぜんぶ入れかわるよ",
        "つづけて消すとフィーバーゲージがたまるよ\nフィーバー中は得点2倍、時間もプラス！",
        "消すほど必殺技メーターがたまるよ\n満タンで星のボタンをタップ！",
        "プレイの前にアイテムをえらぶと\n時間やスコアがアップするよ！",
    };
    if (page < 1 || page > kPages) return "";
    return captions[static_cast<std::size_t>(page - 1)];
}

// Gives null both when the node is missing and when it is not a widget; initPages() checks for
// that.
ui::Widget* ModalLayer_b00_Tutorial::page(const std::string& name) const {
    return dynamic_cast<ui::Widget*>(findUI(kWindow + name));
}

void ModalLayer_b00_Tutorial::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    // Both layouts get the same three handlers because either one can be in front. Which buttons
    // show is decided for each page number in setButtons().
    for (const char* name : {"Page1", "Page2"}) {
        const std::string at = std::string(kWindow) + name + "/";
        setupButton(at + "NextButton",
                    [this](Ref* s, ui::TouchEventType t) { touchEvent_arrowButton(s, t, true); });
        setupButton(at + "BackButton",
                    [this](Ref* s, ui::TouchEventType t) { touchEvent_arrowButton(s, t, false); });
        setupButton(at + "CloseButton",
                    [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    }
}

// The check keeps a second open from throwing a reader back to page 1; every real opening starts
// there.
void ModalLayer_b00_Tutorial::open(Node* parent, int zOrder) {
    if (isVisible()) return;
    ModalLayer_Base::open(parent, zOrder);
    initPages();
}

void ModalLayer_b00_Tutorial::initPages() {
    ui::Widget* first = page("Page1");
    ui::Widget* second = page("Page2");
    if (!first || !second) return;
    // A page still sliding from an earlier showing stops where the new showing puts it.
    first->stopAllActions();
    // The end callback of a slide runs as an action of the incoming page, so stopping both pages
    // cancels it too. Left running, it would swap the pages and overwrite pageNumber after this
    // reset.
    second->stopAllActions();
    first->setPosition(0, 0);
    second->setPosition(kSlideDistance, 0);

    for (ui::Widget* p : {first, second}) {
        if (Node* header = child(p, "HeaderContainer")) {
            header->removeAllChildren();
            if (Texture* texture = TextureCache::getInstance()->addImage(kHeaderPicture)) {
                Sprite* sprite = Sprite::createWithTexture(texture);
                header->addChild(sprite, 0, kHeaderTag);
            }
        }
        if (Node* pictures = child(p, "TutorialPartsContainer")) pictures->removeAllChildren();
        // setButtons() hides the dots on page 7, so a layout that ended the last showing needs
        // them back.
        setShown(child(p, "PageIndexIconContainer"), true);
        colourAllDots(p);
    }
    // Has to follow colourAllDots(), which would put this dot out again.
    setDot(first, 1, true);
    showPicture(first, 1);
    setButtons(first, 1);

    pageNumber = 1;
    nextNumber_ = 1;
    currentPage = first;
    otherPage = second;
    first->setVisible(true);
    first->setEnabled(true);
    second->setVisible(false);
    second->setEnabled(false);
}

void ModalLayer_b00_Tutorial::touchEvent_arrowButton(Ref*, ui::TouchEventType type, bool next) {
    if (!isTouchEnded(type)) return;
    updatePages(next);
}

void ModalLayer_b00_Tutorial::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    close();
    SettingsStore& store = SettingsStore::getInstance();
    store.setBoolForKey(UserDataKeys::TUTORIAL_FINISHED, true);
    store.flush();
}

// Prepares the hidden layout before anything moves. From page 6, next gives n = 7: the index text
// becomes empty, no dot is lit and the close button appears. From page 7, next gives 8 and is
// refused, as is 0 going back from page 1.
void ModalLayer_b00_Tutorial::updatePages(bool next) {
    if (!otherPage || !currentPage) return;
    const int n = pageNumber + (next ? 1 : -1);
    if (n < 1 || n > kPages) return;
    showPicture(otherPage, n);
    PlayText::set(child(otherPage, "PageIndexText"), indexText(n));
    setButtons(otherPage, n);
    if (n <= kCountedPages) setDot(otherPage, n, true);
    nextNumber_ = n;
    pagesAnimation(next);
}

// Both pages move by the same offset, so they stay side by side. For next, d is 700: the incoming
// page starts at 700 and ends at 0 while the other goes from 0 to -700. For back the signs are
// reversed.
void ModalLayer_b00_Tutorial::pagesAnimation(bool next) {
    const float d = next ? kSlideDistance : -kSlideDistance;
    ui::Widget* leaving = currentPage;
    ui::Widget* coming = otherPage;
    // The page sliding out is dead from here; the one sliding in wakes when it has arrived.
    leaving->setEnabled(false);
    coming->setVisible(true);
    coming->setPosition(d, 0);
    leaving->runAction(EaseBackInOut::create(MoveBy::create(kSlideDuration, {-d, 0})));
    coming->runAction(
        Sequence::create(EaseBackInOut::create(MoveBy::create(kSlideDuration, {-d, 0})),
                         CallFunc::create([this, leaving, coming] {
                             leaving->setVisible(false);
                             // pageNumber is still the page that left, so its own dot and picture
                             // are cleared here. Page 7 lit no dot and is skipped. Moving the
                             // assignment of pageNumber up would clear the wrong ones.
                             if (pageNumber != kPages) setDot(leaving, pageNumber, false);
                             removePicture(leaving, pageNumber);
                             coming->setEnabled(true);
                             currentPage = coming;
                             otherPage = leaving;
                             pageNumber = nextNumber_;
                         })));
}

void ModalLayer_b00_Tutorial::close() {
    if (!isVisible()) return;
    // The window lifts from where it is and comes back there.
    if (Node* window = findUI("PageContainer/Window")) windowRestPosition = window->getPosition();
    ModalLayer_Base::close();
    // The pictures go once the filter has faded out, with the frame's own close-end step.
    if (Node* filter = findUI("BlackFilter"))
        filter->runAction(Sequence::create(DelayTime::create(kCloseDuration),
                                           CallFunc::create([this] { closeEndCleanUp(); })));
    else
        closeEndCleanUp();
}

// Only the current page's picture needs removing after a finished slide, since the callback in
// pagesAnimation() has already emptied the other. The headers stay on both layouts through all
// page turns, so both are emptied before their shared texture leaves the cache.
void ModalLayer_b00_Tutorial::closeEndCleanUp() {
    removePicture(currentPage, pageNumber);
    if (Node* header = child(currentPage, "HeaderContainer")) header->removeAllChildren();
    if (Node* header = child(otherPage, "HeaderContainer")) header->removeAllChildren();
    TextureCache::getInstance()->removeTextureForKey(kHeaderPicture);
}

// Empties the container first, so pictures never pile up on a layout used again. The caption is
// set even when the texture cannot be loaded.
void ModalLayer_b00_Tutorial::showPicture(ui::Widget* p, int number) {
    Node* pictures = child(p, "TutorialPartsContainer");
    if (!pictures) return;
    pictures->removeAllChildren();
    if (Texture* texture = TextureCache::getInstance()->addImage(pagePicture(number)))
        pictures->addChild(Sprite::createWithTexture(texture), 0, kPictureTag);
    PlayText::set(child(p, "CaptionText"), caption(number));
}

// The number must be that of the picture on show: the container is emptied whatever it is, but the
// cache key is built from it.
void ModalLayer_b00_Tutorial::removePicture(ui::Widget* p, int number) {
    if (Node* pictures = child(p, "TutorialPartsContainer")) pictures->removeAllChildren();
    TextureCache::getInstance()->removeTextureForKey(pagePicture(number));
}

void ModalLayer_b00_Tutorial::setButtons(ui::Widget* p, int number) {
    const bool last = number == kPages;
    const bool first = number == 1;
    setShown(child(p, "NextButton"), !last);
    setShown(child(p, "BackButton"), !first);
    setShown(child(p, "CloseButton"), last);
    setShown(child(p, "PageIndexIconContainer"), !last);
    // initPages() sets no index text itself, so page 1 gets "1/6" here; for later turns
    // updatePages() writes it.
    if (first) PlayText::set(child(p, "PageIndexText"), indexText(1));
}

// Dots count from 1 in child order, so number 2 colours list[1]. A number below 1 or above the
// dots in the layout is ignored; the lower check comes first because the cast would turn a
// negative number into a huge one.
void ModalLayer_b00_Tutorial::setDot(ui::Widget* p, int number, bool active) {
    Node* dots = child(p, "PageIndexIconContainer");
    if (!dots || number < 1) return;
    const auto& list = dots->getChildren();
    if (static_cast<std::size_t>(number) > list.size()) return;
    list[static_cast<std::size_t>(number - 1)]->setColor(active ? kDotActive : kDotInactive);
}

void ModalLayer_b00_Tutorial::colourAllDots(ui::Widget* p) {
    Node* dots = child(p, "PageIndexIconContainer");
    if (!dots) return;
    for (Node* dot : dots->getChildren()) dot->setColor(kDotInactive);
}
