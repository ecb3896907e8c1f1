#pragma once

#include <string>

// How the mailbox names and draws what a mail carries (0 coins, 1 jewels, 2 life points).
namespace MailItems {

struct Item {
    const char* word;         // in "%sを%d個プレゼント"
    const char* icon;         // sprite frame
    float rowScale;           // the icon in a mailbox row
    const char* receiptText;  // the receipt dialog's row
    float receiptScale;
};

// Nothing for an unknown code.
const Item* of(int itemId);

// "Message2" of a present or notice: the item word and the number.
std::string presentText(int itemId, int number);

// The box name BOX takes for a mail type ("present", "request", "advertising", "invitation").
const char* boxName(int type);

}  // namespace MailItems
