#pragma once

class ModalLayer_Base;

// The jewels an exchange may spend: the number the menu's header shows (on the item select
// page it already has the chosen items' jewels taken off), or the stored jewels when the
// dialog does not hang over the menu.
namespace SpendableJewels {

int of(ModalLayer_Base& dialog);

}  // namespace SpendableJewels
