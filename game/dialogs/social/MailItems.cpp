/*
 * Maps item codes and mail types to the words, icons and names used for them, with a fallback for
 * unknown codes.
 */
#include "game/dialogs/social/MailItems.h"

#include <cstdio>

#include "game/dialogs/social/MailParams.h"

namespace MailItems {

namespace {

// The order is the item code itself, so a new row also needs the bound in of() raised.
constexpr Item kItems[] = {
    {"コイン", "GameMenuScene_coinIcon.png", 0.87f, "コインを受け取りました。", 1.0f},
    {"ロイヤル", "GameMenuScene_jewelIcon.png", 0.87f, "ロイヤルを受け取りました。", 1.0f},
    {"ライフ", "GameMenuScene_lifePoints.png", 0.65f, "ライフを受け取りました。", 0.72f},
};

}  // namespace

const Item* of(int itemId) {
    if (itemId < 0 || itemId > 2) return nullptr;
    return &kItems[itemId];
}

// Item 0 with 100 gives "コインを100個プレゼント"; an unknown item leaves the word empty, and snprintf cuts
// whatever exceeds the buffer.
std::string presentText(int itemId, int number) {
    const Item* item = of(itemId);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%sを%d個プレゼント", item ? item->word : "", number);
    return buffer;
}

const char* boxName(int type) {
    switch (type) {
        case MailParams::Present:
            return "present";
        case MailParams::Request:
            return "request";
        case MailParams::Advertising:
            return "advertising";
        case MailParams::Invitation:
            return "invitation";
        default:
            return "";
    }
}

}  // namespace MailItems
