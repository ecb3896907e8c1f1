/*
 * Turns a node tree into text by walking it depth first and appending one line per visible node to
 * a single string. Each line is put together from the node's kind, its world position and, where
 * it has one, its text. Web views list their links instead of their children, and buttons and
 * texts end the descent, so their inner nodes do not appear. Writing to a file uses the same walk,
 * started at the director's running scene.
 */
#include "game/dev/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/media/WebView.h"
#include "engine/scene/BMFontLabel.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace SceneDump {

namespace {

template <class T>
bool is(Node* n) {
    return dynamic_cast<T*>(n) != nullptr;
}

// The engine kind a node is, the most particular first.
const char* kindOf(Node* n) {
    // The casts also succeed for derived types, so order decides the answer: a type listed after
    // one of its bases would never be reported. A new kind belongs above its bases.
    if (is<WebView>(n)) return "WebView";
    if (is<ui::Button>(n)) return "Button";
    if (is<ui::CheckBox>(n)) return "CheckBox";
    if (is<ui::ControlSwitch>(n)) return "ControlSwitch";
    if (is<ui::TextBMFont>(n)) return "TextBMFont";
    if (is<ui::Text>(n)) return "Text";
    if (is<ui::ImageView>(n)) return "ImageView";
    if (is<ui::ListView>(n)) return "ListView";
    if (is<ui::LoadingBar>(n)) return "LoadingBar";
    if (is<ui::Layout>(n)) return "Layout";
    if (is<ui::Widget>(n)) return "Widget";
    if (is<Label>(n)) return "Label";
    if (is<BMFontLabel>(n)) return "BMFontLabel";
    if (is<Sprite>(n)) return "Sprite";
    if (is<DrawNode>(n)) return "DrawNode";
    if (is<ParticleSystem>(n)) return "ParticleSystem";
    if (is<ProgressTimer>(n)) return "ProgressTimer";
    if (is<TransitionScene>(n)) return "TransitionScene";
    if (is<Scene>(n)) return "Scene";
    if (is<LayerColor>(n)) return "LayerColor";
    if (is<Layer>(n)) return "Layer";
    return "Node";
}

// The result tells whether a text is printed at all. An empty label still returns true and shows
// as a pair of quotes, while a button without a title returns false and shows nothing.
bool textOf(Node* n, std::string& out) {
    if (auto* w = dynamic_cast<WebView*>(n)) {
        out = w->getURL();
        return true;
    }
    if (auto* b = dynamic_cast<ui::Button*>(n)) {
        out = b->getTitleText();
        return !out.empty();
    }
    if (auto* t = dynamic_cast<ui::Text*>(n)) {
        out = t->getString();
        return true;
    }
    if (auto* t = dynamic_cast<ui::TextBMFont*>(n)) {
        out = t->getString();
        return true;
    }
    if (auto* l = dynamic_cast<Label*>(n)) {
        out = l->getString();
        return true;
    }
    if (auto* l = dynamic_cast<BMFontLabel*>(n)) {
        out = l->getString();
        return true;
    }
    return false;
}

// Line breaks are escaped to keep each node on one line, and quotes and backslashes so that the
// end of the text stays recognisable. Other bytes, UTF-8 included, pass through unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// Halves round away from zero (2.5 to 3, -2.5 to -3), and an integer result never prints as "-0".
long rounded(float v) {
    return std::lround(static_cast<double>(v));
}

void describeNode(Node* n, const std::string& path, std::string& out) {
    if (!n->isVisible()) return;
    const Node* parent = n->getParent();
    // A node's position is relative to its parent, so the parent does the conversion; a root
    // without one is taken as it stands.
    const Vec2 at = parent ? parent->convertToWorldSpace(n->getPosition()) : n->getPosition();
    char line[64];
    std::snprintf(line, sizeof line, " (%ld,%ld)", rounded(at.x), rounded(at.y));
    out += path + " " + kindOf(n) + line;
    if (n->getOpacity() != 255) out += " opacity=" + std::to_string(n->getOpacity());
    std::string text;
    if (textOf(n, text)) out += " " + quoted(text);
    if (auto* w = dynamic_cast<ui::Widget*>(n)) {
        out += w->isEnabled() ? " enabled" : " disabled";
        if ((is<ui::Button>(n) || is<ui::CheckBox>(n)) && !w->isTouchEnabled())
            out += " untouchable";
    }
    out += "\n";
    // A page is told by its address and its links, not by the nodes that draw it.
    if (auto* view = dynamic_cast<WebView*>(n)) {
        const auto& links = view->getPage().links;
        for (std::size_t i = 0; i < links.size(); ++i)
            out += path + "/link[" + std::to_string(i) + "] Link " + quoted(links[i].href) + "\n";
        return;
    }

    // Buttons and texts draw with nodes of their own, which the line above already tells.
    if (is<ui::Button>(n) || is<ui::Text>(n) || is<ui::TextBMFont>(n)) return;

    std::vector<std::pair<Node*, std::size_t>> children;
    const auto& list = n->getChildren();
    for (std::size_t i = 0; i < list.size(); ++i) children.emplace_back(list[i], i);
    // Sorts a copy, leaving the node's own list alone. Stability keeps siblings of equal z-order
    // as they were added: z-orders 1, 0, 0 come out as second, third, first.
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return a.first->getLocalZOrder() < b.first->getLocalZOrder();
    });
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i].first;
        // The index counts the sorted siblings, named and hidden ones included, so an unnamed node
        // after one named sibling is "[1]".
        const std::string piece =
            child->getName().empty() ? "[" + std::to_string(i) + "]" : child->getName();
        describeNode(child, path + "/" + piece, out);
    }
}

}  // namespace

std::string describe(Node* root) {
    std::string out;
    if (!root) return out;
    describeNode(root, root->getName().empty() ? std::string("[scene]") : root->getName(), out);
    return out;
}

bool writeRunningScene(const std::string& path) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Checked before the file is opened, because opening truncates it; without a scene an earlier
    // dump survives.
    if (!scene) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << describe(scene);
    // Flushing here brings a failed write into the result, which closing in the destructor would
    // hide.
    return static_cast<bool>(file.flush());
}

}  // namespace SceneDump
