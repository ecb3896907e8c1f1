#pragma once

#include <memory>
#include <string>

#include "engine/layout/LayoutData.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Node.h"

namespace engine {

// Builds node trees from layout files ("ModalLayer/ModalLayer_i01_Pause.csb", found through
// the search paths, which include csb/). Parsed files are kept, so a screen that is built
// again reads nothing from disk. A missing or malformed file gives null; a malformed one is
// also reported once on stderr, naming the file and what the reader found wrong.
class LayoutLoader {
  public:
    // The root of a new tree, autoreleased (add it to a parent or retain it).
    static Node* createNode(const std::string& file);
    static Node* createNode(const LayoutData& data);
    // A new timeline for the file's tree, autoreleased; null when the file has none.
    static LayoutTimeline* createTimeline(const std::string& file);
    // The parsed file (cached), or null.
    static std::shared_ptr<const LayoutData> load(const std::string& file);
    static void clearCache();
};

// The node at a name path below root ("PageContainer/Window/OKButton"); "" is root itself.
// Null when any step is missing, never a crash.
Node* findNodeByPath(Node* root, const std::string& path);
template <class T>
T* findNodeByPath(Node* root, const std::string& path) {
    return dynamic_cast<T*>(findNodeByPath(root, path));
}

}  // namespace engine
