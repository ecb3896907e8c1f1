#pragma once

#include <string>

namespace engine {
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

// The rows of the friends' lists (life requests, invitations): a row layout wrapped in a
// layout widget of its size, with the friend's avatar in "ThumbnailBase/ImageContainer".
namespace FriendRow {

// Null when the row layout cannot be read; `content` is the layout's root.
engine::ui::Widget* make(const std::string& rowLayout, const std::string& imageUrl,
                         engine::Node*& content);
// A row button's row (its grandparent), taken out of its list.
void removeRowOf(engine::ui::Widget* button);

}  // namespace FriendRow
