#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// Where an announcement's share button leads: the share dialog, opened on `parent` at depth
// `zOrder` with the text to share. Empty: the button opens nothing and the announcement stays.
using ShareRoute =
    std::function<void(engine::Node* parent, int zOrder, const std::string& shareText)>;
