#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/layout/LayoutData.h"

namespace engine {

// Checks layout files against an asset tree before the game ever runs them: every picture a
// layout names must be a sprite frame of some sheet or a picture file, every font must exist,
// sibling names must be unique (look-ups by name path would otherwise find an arbitrary one)
// and every timeline track must name a node of the tree.
class LayoutChecker {
  public:
    // Reads the sheets (<set>/*.plist with frames) of the tree under `assetRoot`.
    explicit LayoutChecker(std::string assetRoot);

    // Problems of one layout file (path relative to <assetRoot>/csb, e.g. "Test/Widgets.csb"),
    // each "file: place: what"; empty when the file is sound.
    std::vector<std::string> checkFile(const std::string& relativePath) const;
    std::vector<std::string> checkText(const std::string& text, const std::string& label) const;
    std::vector<std::string> checkData(const LayoutData& data, const std::string& label) const;
    // Every *.csb under <assetRoot>/csb.
    std::vector<std::string> checkAll(int* fileCount = nullptr) const;

    bool hasPicture(const std::string& name) const;
    bool hasBitmapFont(const std::string& name) const;
    bool hasFile(const std::string& dir, const std::string& name) const;

  private:
    void checkNode(const LayoutNodeData& node, const std::string& where, const std::string& label,
                   std::vector<std::string>& out) const;

    std::string root_;
    std::vector<std::string> sets_;  // resource sets present: "M", "L"
    std::set<std::string> frames_;
};

// Node of a layout tree at a name path ("Panel/closeButton"); null when any step is missing.
const LayoutNodeData* findLayoutNode(const LayoutNodeData& root, const std::string& path);

}  // namespace engine
