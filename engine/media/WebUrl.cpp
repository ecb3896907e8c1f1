/*
 * Splits addresses into parts, joins them again, and turns the references a page contains into
 * full addresses. WebUrl::parse() cuts the text up and toString() writes the parts back in the
 * same order. resolveWebUrl() parses both the reference and the base, picks each part from one of
 * them, and normalises the path with removeDotSegments(). For local files, fileUrlForPath()
 * escapes characters that have a meaning in addresses, and filePath() undoes that. No state is
 * kept between calls.
 */
#include "engine/media/WebUrl.h"

#include <cctype>
#include <vector>

#include "engine/media/WebText.h"

namespace engine {

namespace {

bool isSchemeChar(char c, bool first) {
    if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return !first &&
           (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

using webtext::lower;
using webtext::trim;

// Segments go on a stack and ".." pops one, so "/a/b/../c" becomes "/a/c". On an empty stack ".."
// does nothing, which keeps the path from climbing above its start.
std::string removeDotSegments(std::string_view path) {
    std::vector<std::string_view> out;
    bool absolute = !path.empty() && path.front() == '/';
    bool trailingSlash = false;
    std::size_t i = absolute ? 1 : 0;
    // The bound is inclusive so that a path ending in '/' yields a final empty segment, which
    // brings the slash back when the segments are joined.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view seg = path.substr(i, j - i);
        bool last = j == path.size();
        if (seg == ".") {
            trailingSlash = last;
        } else if (seg == "..") {
            if (!out.empty()) out.pop_back();
            trailingSlash = last;
        } else {
            out.push_back(seg);
            trailingSlash = false;
        }
        i = j + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k) result += '/';
        result += out[k];
    }
    // A final "." or ".." names a directory, so "/a/b/.." gives "/a/" and not "/a".
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

}  // namespace

WebUrl WebUrl::parse(std::string_view text) {
    text = trim(text);
    WebUrl u;
    std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        bool ok = true;
        for (std::size_t i = 0; i < colon && ok; ++i) ok = isSchemeChar(text[i], i == 0);
        // A slash or query mark before the colon means "relative path with a colon in it".
        if (ok) {
            u.scheme = lower(text.substr(0, colon));
            text.remove_prefix(colon + 1);
        }
    }
    // The fragment has to go first: a '?' after '#' belongs to the fragment, not to the query.
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        u.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (std::size_t q = text.find('?'); q != std::string_view::npos) {
        u.query = std::string(text.substr(q + 1));
        text = text.substr(0, q);
    }
    if (text.substr(0, 2) == "//") {
        text.remove_prefix(2);
        std::size_t slash = text.find('/');
        u.hasAuthority = true;
        u.authority = std::string(text.substr(0, slash));
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    }
    u.path = std::string(text);
    return u;
}

std::string WebUrl::toString() const {
    std::string s;
    if (!scheme.empty()) s += scheme + ":";
    if (hasAuthority) s += "//" + authority;
    s += path;
    if (!query.empty()) s += "?" + query;
    if (!fragment.empty()) s += "#" + fragment;
    return s;
}

std::string WebUrl::filePath() const {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // A '%' without two hex digits after it is kept as it is, and decoded text isn't decoded
        // again: "%2541" gives "%41".
        if (c == '%' && i + 2 < path.size() &&
            std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
            c = static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        if (c == '\0') return {};
        out += c;
    }
    return out;
}

std::string resolveWebUrl(std::string_view base, std::string_view reference) {
    WebUrl ref = WebUrl::parse(reference);
    if (ref.isAbsolute()) {
        ref.path = ref.hasAuthority || !ref.path.empty() ? removeDotSegments(ref.path) : ref.path;
        return ref.toString();
    }
    WebUrl b = WebUrl::parse(base);
    WebUrl out;
    out.scheme = b.scheme;
    if (ref.hasAuthority) {
        out.hasAuthority = true;
        out.authority = ref.authority;
        out.path = removeDotSegments(ref.path);
        out.query = ref.query;
    } else {
        out.hasAuthority = b.hasAuthority;
        out.authority = b.authority;
        if (ref.path.empty()) {
            out.path = b.path;
            out.query = std::string(reference).find('?') != std::string::npos ? ref.query : b.query;
        } else {
            if (ref.path.front() == '/') {
                out.path = removeDotSegments(ref.path);
            } else {
                std::string dir;
                // Without this slash, "x" against a base of "//h" would run into the host and give
                // "//hx".
                if (b.hasAuthority && b.path.empty()) {
                    dir = "/";
                } else {
                    // Everything after the base's last slash is dropped: base path "/a/b.html" and
                    // "../c.png" merge to "/a/../c.png", then "/c.png".
                    std::size_t slash = b.path.rfind('/');
                    dir = slash == std::string::npos ? "" : b.path.substr(0, slash + 1);
                }
                out.path = removeDotSegments(dir + ref.path);
            }
            out.query = ref.query;
        }
    }
    out.fragment = ref.fragment;
    return out.toString();
}

std::string fileUrlForPath(std::string_view absolutePath) {
    std::string s = "file://";
    static const char* hex = "0123456789ABCDEF";
    for (char c : absolutePath) {
        // '%' must be escaped too, or a file really named "a%20b" would come back from filePath()
        // as "a b".
        if (c == ' ' || c == '#' || c == '?' || c == '%') {
            s += '%';
            s += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            s += hex[static_cast<unsigned char>(c) & 15];
        } else {
            s += c;
        }
    }
    return s;
}

std::string webUrlScheme(std::string_view text) {
    return WebUrl::parse(text).scheme;
}

}  // namespace engine
