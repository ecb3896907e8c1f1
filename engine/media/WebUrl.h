#pragma once

#include <string>
#include <string_view>

namespace engine {

// The pieces of an address as the web view needs them. Only absolute addresses have a
// scheme; "file" addresses carry their path in `path` (percent-decoded by filePath()).
struct WebUrl {
    std::string scheme;     // lower case, without ':'
    std::string authority;  // host[:port] after "//" (may be empty, as in file:///a)
    bool hasAuthority = false;
    std::string path;
    std::string query;     // without '?'
    std::string fragment;  // without '#'

    bool isAbsolute() const { return !scheme.empty(); }
    std::string toString() const;
    // For file addresses: the local path with %XX decoded; "" when the result would hold a
    // NUL byte.
    std::string filePath() const;

    static WebUrl parse(std::string_view text);
};

// Resolves a reference found in a page (href, src) against the page's address, the way
// browsers do: absolute references stand alone, "//host" keeps the scheme, "/x" keeps the
// authority, "x" and "../x" are merged with the base's directory, "?q" and "#f" keep the
// path. Dot segments are removed; ".." never climbs above the root.
std::string resolveWebUrl(std::string_view base, std::string_view reference);

// The address of a local file: "file://" + absolute path, with characters that would change
// the address's meaning (space, '#', '?', '%') escaped.
std::string fileUrlForPath(std::string_view absolutePath);

// Lower-case scheme of an address, or "" for a relative one.
std::string webUrlScheme(std::string_view text);

}  // namespace engine
