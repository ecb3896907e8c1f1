#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/media/WebPageLayout.h"
#include "engine/media/WebUrl.h"

// The web view's page reader: HTML from a page or a server goes through the parser and the
// layout, and every link through address resolution.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view html(reinterpret_cast<const char*>(data), size);
    engine::WebLayoutOptions options;
    options.width = 320;
    options.imageSize = [](const std::string& src) -> std::optional<engine::Size> {
        if (src.size() % 3 == 0) return engine::Size(static_cast<float>(src.size()), 7);
        return std::nullopt;
    };
    engine::WebPage page = engine::layoutWebPage(html, options);
    for (const auto& link : page.links) {
        std::string url =
            engine::resolveWebUrl("file:///assets/html/agreement/index.html", link.href);
        (void)engine::WebUrl::parse(url).filePath();
        for (const auto& r : link.areas) (void)page.linkAt(r.origin);
    }
    if (page.items.size() > engine::kMaxWebPageItems) __builtin_trap();
    return 0;
}
