// Feeds arbitrary bytes to the layout reader and checks what it accepts for the invariants
// the loader relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/layout/LayoutChecker.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/BMFontData.h"

namespace {
int depth(const engine::LayoutNodeData& n) {
    int d = 0;
    for (const auto& c : n.children) d = std::max(d, depth(c));
    return d + 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto layout = engine::LayoutReader::parse(text, &error);
    if (!layout) {
        if (error.empty()) std::abort();  // every refusal says why
    } else {
        if (depth(layout->root) > engine::LayoutReader::kMaxDepth + 1) std::abort();
        if (layout->timeline) {
            for (const auto& t : layout->timeline->tracks) {
                if (t.keys.empty()) std::abort();
                for (std::size_t i = 1; i < t.keys.size(); ++i)
                    if (t.keys[i].frame <= t.keys[i - 1].frame) std::abort();
                engine::sampleTrack(t, -1.0f);
                engine::sampleTrack(t, static_cast<float>(layout->timeline->duration) * 0.5f);
                engine::findLayoutNode(layout->root, t.node);
            }
        }
    }
    // The same bytes as a bitmap-font file: the other text format the layouts pull in.
    engine::BMFontData::parse(text);
    return 0;
}
