/*
 * Turns parsed layout data into live nodes. load() finds, reads and parses a file and keeps the
 * result in a process-wide map; creating a tree or a timeline by file name starts from it, so both
 * see the same data. build() works from the root down: makeKind() creates the object and sets what
 * belongs to its kind, applyCommon() sets what all nodes share, and the children are built and
 * added last. The cached data is const and can be shared by many trees.
 */
#include "engine/layout/LayoutLoader.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/AppIdentity.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UiPicture.h"

namespace engine {

namespace {

// A null entry records a file that was found but could not be parsed.
std::map<std::string, std::shared_ptr<const LayoutData>>& cache() {
    static std::map<std::string, std::shared_ptr<const LayoutData>> c;
    return c;
}

Color4B opaque(const Color3B& c) {
    return {c.r, c.g, c.b, 255};
}

Node* build(const LayoutNodeData& d);

void applyCommon(Node* n, const LayoutNodeData& d, bool widget) {
    n->setName(d.name);
    // -1 is the data's way to say that no tag was given; the node then keeps the tag it was
    // created with.
    if (d.tag != -1) n->setTag(d.tag);
    const bool containerKind = d.kind == LayoutKind::Node || d.kind == LayoutKind::Layout ||
                               d.kind == LayoutKind::ListView;
    // Without an anchor in the file, plain nodes, layouts and lists use (0, 0) and the other kinds
    // their middle.
    n->setAnchorPoint(d.anchor ? *d.anchor : (containerKind ? Vec2{0, 0} : Vec2{0.5f, 0.5f}));
    // No size in the file leaves the one makeKind() produced, such as the picture's own.
    if (d.size) n->setContentSize(*d.size);
    n->setPosition(d.position);
    n->setScale(d.scale.x, d.scale.y);
    n->setRotation(d.rotation);
    n->setOpacity(d.opacity);
    n->setColor(d.color);
    n->setVisible(d.visible);
    n->setCascadeOpacityEnabled(d.cascadeOpacity);
    if (widget) {
        // The unchecked cast relies on build() having tested the type.
        auto* w = static_cast<ui::Widget*>(n);
        w->setEnabled(d.enabled);
        if (d.touchEnabled) w->setTouchEnabled(*d.touchEnabled);
        w->setSwallowTouches(d.swallowTouches);
    }
}

// Sets `widget` to say whether the kind is meant to be a ui::Widget. The result may be null, for
// which build() substitutes a plain node.
Node* makeKind(const LayoutNodeData& d, bool& widget) {
    widget = true;
    switch (d.kind) {
        case LayoutKind::Node:
            widget = false;
            return Node::create();
        case LayoutKind::ParticleSystem:
            widget = false;
            if (!d.file.empty()) {
                if (ParticleSystem* p = ParticleSystem::create(d.file)) return p;
            }
            // A missing definition still leaves a node with the name and place.
            return Node::create();
        case LayoutKind::Sprite: {
            widget = false;
            Sprite* s = nullptr;
            if (SpriteFrame* f = ui::loadPictureAnyhow(d.image))
                s = Sprite::createWithSpriteFrame(f);
            if (!s) s = Sprite::create();
            if (s) {
                s->setBlendMode(d.additive ? BlendMode::Additive : BlendMode::Normal);
                s->setFlippedX(d.flipX);
                s->setFlippedY(d.flipY);
            }
            return s;
        }
        case LayoutKind::ImageView: {
            auto* v = ui::ImageView::create();
            if (!d.image.empty()) v->loadTexture(ui::loadPictureAnyhow(d.image));
            return v;
        }
        case LayoutKind::Button: {
            auto* b = ui::Button::create();
            // Tries the name as a Plist resource first and takes it for a local file when that
            // finds nothing.
            auto res = [&](const std::string& name) {
                return ui::loadPicture(name, ui::TextureResType::Plist) ? ui::TextureResType::Plist
                                                                        : ui::TextureResType::Local;
            };
            if (!d.normal.empty()) b->loadTextureNormal(d.normal, res(d.normal));
            if (!d.pressed.empty()) b->loadTexturePressed(d.pressed, res(d.pressed));
            if (!d.disabled.empty()) b->loadTextureDisabled(d.disabled, res(d.disabled));
            b->setPressedActionEnabled(d.zoomOnPress);
            // Font, size and colour belong to the title, so they are applied only when there is
            // one.
            if (!d.text.empty()) {
                b->setTitleFontName(d.font);
                b->setTitleFontSize(d.fontSize);
                b->setTitleText(d.text);
                b->setTitleColor(d.textColor);
            }
            return b;
        }
        case LayoutKind::CheckBox: {
            auto* c = ui::CheckBox::create();
            auto res = [&](const std::string& name) {
                return ui::loadPicture(name, ui::TextureResType::Plist) ? ui::TextureResType::Plist
                                                                        : ui::TextureResType::Local;
            };
            c->loadTextures(d.background, d.cross, res(d.background));
            c->setSelected(d.selected);
            return c;
        }
        case LayoutKind::Text: {
            auto* t = ui::Text::create(d.text, d.font, d.fontSize);
            if (!t) return nullptr;
            t->setTextColor(opaque(d.textColor));
            t->setTextHorizontalAlignment(d.hAlign);
            t->setTextVerticalAlignment(d.vAlign);
            // Size 0 means no outline, whatever colour is given; an outline without a colour is
            // black.
            if (d.outlineSize > 0)
                t->enableOutline(opaque(d.outlineColor.value_or(Color3B::black())), d.outlineSize);
            if (d.size) t->setTextAreaSize(*d.size);
            return t;
        }
        case LayoutKind::TextBMFont:
            return ui::TextBMFont::create(d.text, d.font);
        case LayoutKind::Layout: {
            auto* l = ui::Layout::create();
            if (d.backgroundColor) l->setBackGroundColor(*d.backgroundColor);
            l->setClippingEnabled(d.clipping);
            return l;
        }
        case LayoutKind::ListView: {
            auto* l = ui::ListView::create();
            l->setItemsMargin(d.itemsMargin);
            l->setBounceEnabled(d.bounce);
            if (d.backgroundColor) l->setBackGroundColor(*d.backgroundColor);
            return l;
        }
        case LayoutKind::LoadingBar: {
            auto* b = ui::LoadingBar::create();
            // Only whether a picture can be found matters here; the bar loads it by name, and is
            // given no texture when there is none.
            if (SpriteFrame* f = ui::loadPictureAnyhow(d.image)) {
                (void)f;
                b->loadTexture(d.image, ui::loadPicture(d.image, ui::TextureResType::Plist)
                                            ? ui::TextureResType::Plist
                                            : ui::TextureResType::Local);
            }
            b->setPercent(d.percent);
            b->setDirection(d.barFromRight ? ui::LoadingBar::Direction::Right
                                           : ui::LoadingBar::Direction::Left);
            return b;
        }
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    widget = false;
    return Node::create();
}

Node* build(const LayoutNodeData& d) {
    bool widget = false;
    Node* n = makeKind(d, widget);
    if (!n) n = Node::create();
    // `widget` alone is not enough: a Text that could not be created leaves it true although n is
    // now a plain Node.
    applyCommon(n, d, widget && dynamic_cast<ui::Widget*>(n) != nullptr);
    for (const auto& c : d.children) {
        Node* child = build(c);
        n->addChild(child, c.z);
    }
    return n;
}

}  // namespace

std::shared_ptr<const LayoutData> LayoutLoader::load(const std::string& file) {
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    // A file that is not there is the caller's to handle; one that is there but unreadable
    // is a broken asset, said once in one line with what the reader found wrong.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    // Not cached, so a file that appears later can be found by the next call.
    if (full.empty()) return nullptr;
    std::string text = FileUtils::getInstance()->getStringFromFile(full);
    // Set beforehand because an empty text never reaches the reader; for other texts parse()
    // replaces it on failure.
    std::string error = "the file is empty";
    auto parsed = text.empty() ? std::nullopt : LayoutReader::parse(text, &error);
    if (!parsed) {
        std::fprintf(stderr, "%s: cannot read the layout %s: %s\n", appIdentity().name.c_str(),
                     full.c_str(), error.c_str());
        // Remembering the failure keeps later calls from reading the file and printing the line
        // again.
        c[file] = nullptr;
        return nullptr;
    }
    auto data = std::make_shared<const LayoutData>(std::move(*parsed));
    c[file] = data;
    return data;
}

// Drops only the map's references: data still held by a timeline lives on. Failures are forgotten
// too, so a broken file is read and reported afresh.
void LayoutLoader::clearCache() {
    cache().clear();
}

Node* LayoutLoader::createNode(const LayoutData& data) {
    return build(data.root);
}

Node* LayoutLoader::createNode(const std::string& file) {
    auto data = load(file);
    return data ? createNode(*data) : nullptr;
}

LayoutTimeline* LayoutLoader::createTimeline(const std::string& file) {
    auto data = load(file);
    if (!data || !data->timeline) return nullptr;
    // The timeline shares the cached file's data.
    std::shared_ptr<const TimelineData> t(data, &*data->timeline);
    return LayoutTimeline::create(std::move(t));
}

// Empty steps are skipped, as in findLayoutNode: "A//B" equals "A/B". The last step sets start
// past the end, which ends the loop.
Node* findNodeByPath(Node* root, const std::string& path) {
    Node* node = root;
    std::size_t start = 0;
    while (node && start < path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) node = node->getChildByName(path.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

}  // namespace engine
