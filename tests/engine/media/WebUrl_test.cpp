/*
 * Checks how a reference found in a page becomes a full address, and how addresses are split up
 * and built from file paths. One test runs a table of base, reference and expected result through
 * resolveWebUrl; the other covers parsing, scheme lookup and the trip from a path to a file URL
 * and back. The calls work on plain strings and share no state.
 */
#include "engine/media/WebUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(WebUrl, ResolvesReferencesAgainstThePage) {
    struct Case {
        const char* base;
        const char* ref;
        const char* expected;
    };
    // Surplus .. steps stop at the root: four of them against /a/b/c.html give /etc/x. A ?
    // reference keeps the path and replaces the query; a # reference keeps both.
    const Case cases[] = {
        {"file:///a/html/agreement/index.html", "next.html", "file:///a/html/agreement/next.html"},
        {"file:///a/html/agreement/index.html", "../help/x.html?p=1",
         "file:///a/html/help/x.html?p=1"},
        {"file:///a/b/c.html", "../../../../etc/x", "file:///etc/x"},
        {"http://127.0.0.1:8765/news/", "item/3", "http://127.0.0.1:8765/news/item/3"},
        {"http://127.0.0.1:8765/news/list.html?page=2", "/help", "http://127.0.0.1:8765/help"},
        {"http://127.0.0.1:8765/news/list.html?page=2", "?page=3",
         "http://127.0.0.1:8765/news/list.html?page=3"},
        {"http://127.0.0.1:8765/news/list.html?page=2", "#top",
         "http://127.0.0.1:8765/news/list.html?page=2#top"},
        {"http://127.0.0.1:8765", "a.png", "http://127.0.0.1:8765/a.png"},
        {"https://example.test/x/y", "//cdn.test/z.png", "https://cdn.test/z.png"},
        {"file:///a/index.html", "quorvelwebevent://close", "quorvelwebevent://close"},
        {"file:///a/index.html", "  HTTP://h/./p/../q  ", "http://h/q"},
        {"file:///a/index.html", "./", "file:///a/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::resolveWebUrl(c.base, c.ref), c.expected) << c.base << " + " << c.ref;
}

TEST(WebUrl, SplitsCommandAddressesAndFilePaths) {
    auto u = engine::WebUrl::parse("quorvelwebevent://close");
    EXPECT_EQ(u.scheme, "quorvelwebevent");
    EXPECT_EQ(u.authority, "close");
    // The slash ahead of the colon rules out a scheme.
    EXPECT_EQ(engine::webUrlScheme("a/b:c"), "");
    EXPECT_EQ(engine::webUrlScheme("Mailto:x@y"), "mailto");

    std::string url = engine::fileUrlForPath("/tmp/my pages/#1.html");
    EXPECT_EQ(url, "file:///tmp/my%20pages/%231.html");
    EXPECT_EQ(engine::WebUrl::parse(url).filePath(), "/tmp/my pages/#1.html");
    // An escaped zero byte empties the whole path instead of cutting it short after the a.
    EXPECT_EQ(engine::WebUrl::parse("file:///tmp/a%00b").filePath(), "");
}

}  // namespace
