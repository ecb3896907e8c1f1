/*
 * Reports, as lines of text, what a layout would fail to find in an asset tree. The constructor
 * gathers the resource sets and sheet frames once; the const checks then consult them and look
 * plain files up on disk. Control narrows from checkAll to checkFile, checkText and checkData,
 * which walks the tree with checkNode and then resolves each timeline track through
 * findLayoutNode. Each stage can also be entered directly.
 */
#include "engine/layout/LayoutChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/io/Plist.h"
#include "engine/layout/LayoutReader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// A file that cannot be opened gives an empty string, which the caller's parser then has to judge.
std::string readWhole(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool isRegular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
}  // namespace

// Descends one name per step, taking the first child that matches. Empty steps are skipped, so ""
// gives the root and "Panel//closeButton" equals "Panel/closeButton". The pointer refers into the
// tree of `root` and lasts only as long as that tree stays unchanged.
const LayoutNodeData* findLayoutNode(const LayoutNodeData& root, const std::string& path) {
    const LayoutNodeData* node = &root;
    std::size_t start = 0;
    while (node && start < path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        if (part.empty()) continue;
        const LayoutNodeData* next = nullptr;
        for (const auto& c : node->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        node = next;
    }
    return node;
}

LayoutChecker::LayoutChecker(std::string assetRoot) : root_(std::move(assetRoot)) {
    for (const char* set : {"M", "L"}) {
        fs::path dir = fs::path(root_) / set;
        std::error_code ec;
        // A set without a folder stays out of sets_, so the in-every-set rules below ask nothing
        // of it.
        if (!fs::is_directory(dir, ec)) continue;
        sets_.emplace_back(set);
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".plist") continue;
            PlistValue plist = parsePlist(readWhole(entry.path()));
            // Frames of both sets' sheets share one collection: a frame found in either set counts
            // as present.
            if (const PlistValue* frames = plist.find("frames"); frames && frames->isDict())
                for (const auto& [name, value] : frames->entries()) frames_.insert(name);
        }
    }
}

bool LayoutChecker::hasFile(const std::string& dir, const std::string& name) const {
    // Any ".." refuses the name, even inside a word: "a..b.png" counts as absent.
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return isRegular(fs::path(root_) / dir / name);
}

bool LayoutChecker::hasPicture(const std::string& name) const {
    if (frames_.count(name)) return true;
    // A plain picture file must be in every resource set, or in a shared folder.
    if (!sets_.empty() && std::all_of(sets_.begin(), sets_.end(),
                                      [&](const std::string& s) { return hasFile(s, name); }))
        return true;
    return hasFile("", name);
}

bool LayoutChecker::hasBitmapFont(const std::string& name) const {
    if (sets_.empty()) return false;
    return std::all_of(sets_.begin(), sets_.end(),
                       [&](const std::string& s) { return hasFile(s + "/BitmapFonts", name); });
}

void LayoutChecker::checkNode(const LayoutNodeData& node, const std::string& where,
                              const std::string& label, std::vector<std::string>& out) const {
    auto report = [&](const std::string& what) {
        out.push_back(label + ": " + (where.empty() ? std::string("root") : where) + ": " + what);
    };
    // An empty name is a problem only where the kind cannot do without the picture; it is not
    // looked up.
    auto picture = [&](const char* role, const std::string& name, bool required) {
        if (name.empty()) {
            if (required) report(std::string("no ") + role + " picture");
            return;
        }
        if (!hasPicture(name)) report(std::string("missing ") + role + " picture \"" + name + "\"");
    };
    switch (node.kind) {
        case LayoutKind::Sprite:
        case LayoutKind::ImageView:
        case LayoutKind::LoadingBar:
            picture("image", node.image, node.kind == LayoutKind::LoadingBar);
            break;
        case LayoutKind::Button:
            picture("normal", node.normal, true);
            picture("pressed", node.pressed, false);
            picture("disabled", node.disabled, false);
            // A button's title follows the same font rule as a text: naming no font is accepted,
            // otherwise fonts/ is tried before the tree's root.
            [[fallthrough]];
        case LayoutKind::Text:
            if (!node.font.empty() && !hasFile("fonts", node.font) && !hasFile("", node.font))
                report("missing font \"" + node.font + "\"");
            break;
        case LayoutKind::CheckBox:
            picture("background", node.background, true);
            picture("cross", node.cross, true);
            break;
        case LayoutKind::TextBMFont:
            if (node.font.empty())
                report("a bitmap text needs a font");
            else if (!hasBitmapFont(node.font))
                report("missing bitmap font \"" + node.font + "\"");
            break;
        case LayoutKind::ParticleSystem:
            if (node.file.empty() || !hasFile("Particles", node.file))
                report("missing particle file \"" + node.file + "\"");
            break;
        default:
            break;
    }
    std::map<std::string, int> seen;
    for (const auto& child : node.children) {
        // Comparing with exactly 2 reports a name once however often it recurs: three children
        // named "OK" give one line. Unnamed children are exempt, since no path step can pick them.
        if (!child.name.empty() && ++seen[child.name] == 2)
            report("two children are named \"" + child.name + "\"");
    }
    for (const auto& child : node.children) {
        std::string childWhere = where.empty() ? child.name : where + "/" + child.name;
        checkNode(child, childWhere, label, out);
    }
}

std::vector<std::string> LayoutChecker::checkData(const LayoutData& data,
                                                  const std::string& label) const {
    std::vector<std::string> out;
    // Messages start at the root's own name, while track paths start below it: in a root "Screen"
    // the child "Panel" is reported as "Screen/Panel", but a track names it "Panel".
    checkNode(data.root, data.root.name, label, out);
    if (data.timeline) {
        for (const auto& t : data.timeline->tracks)
            if (!findLayoutNode(data.root, t.node))
                out.push_back(label + ": timeline: no node \"" + t.node + "\" for a track");
    }
    return out;
}

std::vector<std::string> LayoutChecker::checkText(const std::string& text,
                                                  const std::string& label) const {
    std::string error;
    auto data = LayoutReader::parse(text, &error);
    // The reader stops at its first error, so a text that does not parse yields one line and none
    // of the asset checks.
    if (!data) return {label + ": " + error};
    return checkData(*data, label);
}

std::vector<std::string> LayoutChecker::checkFile(const std::string& relativePath) const {
    fs::path p = fs::path(root_) / "csb" / relativePath;
    if (!isRegular(p)) return {relativePath + ": no such layout file"};
    return checkText(readWhole(p), relativePath);
}

std::vector<std::string> LayoutChecker::checkAll(int* fileCount) const {
    std::vector<std::string> out;
    std::vector<std::string> files;
    fs::path csb = fs::path(root_) / "csb";
    std::error_code ec;
    if (fs::is_directory(csb, ec)) {
        for (const auto& e : fs::recursive_directory_iterator(csb, ec))
            if (e.is_regular_file() && e.path().extension() == ".csb")
                files.push_back(fs::relative(e.path(), csb).generic_string());
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto problems = checkFile(f);
        out.insert(out.end(), problems.begin(), problems.end());
    }
    // Broken layouts are counted too, so 0 with an empty result means there was nothing to check.
    if (fileCount) *fileCount = static_cast<int>(files.size());
    return out;
}

}  // namespace engine
