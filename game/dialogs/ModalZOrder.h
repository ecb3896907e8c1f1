#pragma once

// Depth at which the next dialog opens on a scene's top layout node. Every full scene starts
// counting again at its first entry; a dialog takes the current value, adds one while it is
// open and gives it back when it closes, so a follow-up dialog always opens above the one that
// opened it and every dialog stays below the loading screens and the ending overlay.
namespace ModalZOrder {

inline constexpr int kStart = 100;
inline int zOrderCounts = kStart;

inline void resetZOrderCounts() {
    zOrderCounts = kStart;
}

}  // namespace ModalZOrder
