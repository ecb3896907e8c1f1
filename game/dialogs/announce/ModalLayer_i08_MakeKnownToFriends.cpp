/*
 * Offers several channels for passing on one share text. The caller hands the text over when
 * opening, and it is kept in message until a button is tapped. The LINE button packs it into an
 * address, the Twitter and Facebook buttons give it to the native launcher, and the Parlo button
 * opens a question layer without using it. Only the close button closes this dialog.
 */
#include "game/dialogs/announce/ModalLayer_i08_MakeKnownToFriends.h"

#include "engine/platform/UrlOpener.h"
#include "game/app/GameConst.h"
#include "game/dialogs/announce/ModalLayer_i08_2_MakeKnownToFriends.h"
#include "game/platform/NativeLauncher.h"

using namespace engine;

ModalLayer_i08_MakeKnownToFriends* ModalLayer_i08_MakeKnownToFriends::_instance = nullptr;

ModalLayer_i08_MakeKnownToFriends* ModalLayer_i08_MakeKnownToFriends::create() {
    return createAutoreleased<ModalLayer_i08_MakeKnownToFriends>();
}
ModalLayer_i08_MakeKnownToFriends* ModalLayer_i08_MakeKnownToFriends::getInstance() {
    return instanceOf(_instance);
}
ModalLayer_i08_MakeKnownToFriends::~ModalLayer_i08_MakeKnownToFriends() {
    forget(_instance, this);
}

void ModalLayer_i08_MakeKnownToFriends::openModalLayer_i08_MakeKnownToFriends(
    Node* parent, int zOrder, const std::string& shareText) {
    // A null parent returns before the shared instance is fetched, so the call then has no effect
    // at all.
    if (!parent) return;
    getInstance()->open(parent, zOrder, shareText);
}

void ModalLayer_i08_MakeKnownToFriends::createUI() {
    setName(kName);
    if (!loadLayout(kName)) return;
    setupButton("PageContainer/BottomButtonSet/CloseButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_closeButton(s, t); });
    setupButton("PageContainer/Window/ParloButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_parloButton(s, t); });
    setupButton("PageContainer/Window/LINEButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_lineButton(s, t); });
    setupButton("PageContainer/Window/TwitterButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_twitterButton(s, t); });
    setupButton("PageContainer/Window/FacebookButton",
                [this](Ref* s, ui::TouchEventType t) { touchEvent_facebookButton(s, t); });
}

void ModalLayer_i08_MakeKnownToFriends::open(Node* parent, int zOrder) {
    ModalLayer_Base::open(parent, zOrder);
}

void ModalLayer_i08_MakeKnownToFriends::open(Node* parent, int zOrder, const std::string& text) {
    open(parent, zOrder);
    // Set after the base opening, so code that runs during opening still sees the previous text;
    // the buttons read it only when tapped.
    message = text;
}

void ModalLayer_i08_MakeKnownToFriends::touchEvent_closeButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) close();
}

void ModalLayer_i08_MakeKnownToFriends::touchEvent_parloButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_i08_2_MakeKnownToFriends();
}

void ModalLayer_i08_MakeKnownToFriends::openModalLayer_i08_2_MakeKnownToFriends() {
    // The question goes under the same parent as this dialog, not inside it, and this dialog is
    // not closed. With no parent nothing opens.
    if (Node* parent = getParent())
        ModalLayer_i08_2_MakeKnownToFriends::getInstance()->open(parent, zOrderCounts());
}

void ModalLayer_i08_MakeKnownToFriends::touchEvent_lineButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    UrlOpener& opener = UrlOpener::getInstance();
    // Nobody taking the address means LINE is not there: its store page instead.
    if (!opener.openUrl(lineAddress(message)))
        opener.openUrl(GameConst::URLScheme::lineInstallForAndroid);
}

void ModalLayer_i08_MakeKnownToFriends::touchEvent_twitterButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type))
        NativeLauncher::openTweetDialog(message.c_str(), NativeLauncher::Twitter);
}

void ModalLayer_i08_MakeKnownToFriends::touchEvent_facebookButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type))
        NativeLauncher::openTweetDialog(message.c_str(), NativeLauncher::Facebook);
}

// Percent-encodes the text byte by byte, keeping only ASCII letters, digits and - . _ ~ as they
// are. "a b+c" becomes "a%20b%2bc", or "a+b%2bc" with spaceAsPlus; a real plus is always escaped,
// so it cannot be mistaken for a space. An empty text gives an empty result.
std::string ModalLayer_i08_MakeKnownToFriends::url_encode(const std::string& text,
                                                          bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The worst case is three characters for each byte, so the string does not have to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // char may be signed, and a byte above 0x7f would then give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~';
        if (kept) {
            out += c;
        } else if (byte == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            // The high half comes first: byte 0xe3 is written as %e3. A multi-byte UTF-8 character
            // becomes one such group for each of its bytes.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string ModalLayer_i08_MakeKnownToFriends::lineAddress(const std::string& text) {
    // Spaces become %20 here, since a plus stands for a space only in form-encoded data.
    return std::string(GameConst::URLScheme::lineSendMsgHeader) + url_encode(text, false);
}
