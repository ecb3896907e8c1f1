/*
 * Builds and removes list rows by one fixed nesting: layout widget, then the loaded content, then
 * its buttons.
 */
#include "game/dialogs/social/FriendRow.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/net/RequestImageAndAutoSwitchSpritesLayer.h"

using namespace engine;

namespace FriendRow {

ui::Widget* make(const std::string& rowLayout, const std::string& imageUrl, Node*& content) {
    content = LayoutLoader::createNode(rowLayout);
    if (!content) return nullptr;
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(content->getContentSize());
    item->addChild(content);
    if (Node* holder = findNodeByPath(content, "ThumbnailBase/ImageContainer")) {
        // Without the placeholder frame the row is still returned, just with no avatar.
        if (Sprite* placeholder = Sprite::createWithSpriteFrameName("GameMenuScene_avatar.png")) {
            if (auto* avatar =
                    RequestImageAndAutoSwitchSpritesLayer::create(imageUrl, placeholder, 0))
                holder->addChild(avatar);
        }
    }
    return item;
}

// Climbs two parents, so the button must be a direct child of the content root; a null button or a
// row already out of its list is ignored.
void removeRowOf(ui::Widget* button) {
    Node* content = button ? button->getParent() : nullptr;
    Node* row = content ? content->getParent() : nullptr;
    if (row && row->getParent()) row->removeFromParent();
}

}  // namespace FriendRow
