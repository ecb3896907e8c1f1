#pragma once

#include <string>

namespace engine {
class Node;
}

// The visible node tree of a scene as text, one node a line, for tests and reviews that read
// a screen without its pixels:
//
//   <name path> <kind> (<x>,<y>)[ opacity=<n>][ "<text>"][ enabled|disabled][ untouchable]
//
// The path joins the names from the root ("[i]" for an unnamed node, i its place among its
// siblings); children follow their drawing order (z-order, then order of adding); the position
// is the node's in world space, rounded to whole design units; the text is that of labels,
// texts and button titles (a web view gives its address). Hidden nodes and everything below
// them are left out. The same scene at the same moment always gives the same text.
namespace SceneDump {

std::string describe(engine::Node* root);
// The running scene written to the file; false when there is none or the file cannot be written.
bool writeRunningScene(const std::string& path);

}  // namespace SceneDump
