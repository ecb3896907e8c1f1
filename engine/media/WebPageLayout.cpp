/*
 * Turns an HTML string into a flat list of positioned boxes, images and text runs, plus link
 * areas, a title and a page background. layoutWebPage() bounds the input, lets Gumbo build a tree
 * and has a Layouter walk it once, passing a Style down by value while the pen position, margins
 * and open line live in the Layouter. Inline content is appended to page_.items at provisional
 * positions and remembered in line_; finishLine() then aligns it, records link areas and moves y_
 * down. Code that changes left_, right_ or lineAlign_ must therefore finish the open line first.
 * Limits on bytes, depth and items set page_.truncated.
 */
#include "engine/media/WebPageLayout.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/media/WebText.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// ---- small text helpers -------------------------------------------------------------------

using webtext::lower;
using webtext::trim;

// Reads the number at the front of the text and ignores what follows it. std::from_chars accepts
// no leading plus sign, and infinities and NaN are refused so that they can't reach the layout
// arithmetic.
std::optional<float> parseNumber(std::string_view s) {
    s = trim(s);
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p == s.data() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Ranges of mostly East Asian characters, which the built-in measurer counts as a full em wide.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// U+3000, the ideographic space, collapses like an ordinary blank. U+00A0 is not in the list, so a
// no-break space stays part of its word.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x3000;
}

// ---- input bounds -------------------------------------------------------------------------

bool isVoidTag(std::string_view name) {
    static constexpr std::string_view kVoid[] = {"area",  "base",   "br",    "col",  "embed",
                                                 "hr",    "img",    "input", "link", "meta",
                                                 "param", "source", "track", "wbr",  "keygen"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

// The HTML tree builder and its teardown recurse once per nesting level, so a document that
// nests deeper than we would ever lay out is cut before it reaches the parser. The scan keeps
// a stack of open tag names the way the tree builder would (a close tag pops back to its
// match), which over-estimates depth rather than under-estimates it.
std::size_t boundedLength(std::string_view html, bool& cut) {
    constexpr std::size_t kMaxScanDepth = 512;
    std::vector<std::string> open;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (html.substr(i, 4) == "<!--") {
            std::size_t end = html.find("-->", i + 4);
            // An unclosed comment hides the rest of the text, so no more tags can add depth and
            // the whole length is kept.
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        bool closing = i + 1 < html.size() && html[i + 1] == '/';
        std::size_t n = i + (closing ? 2 : 1);
        std::size_t s = n;
        while (n < html.size() &&
               (std::isalnum(static_cast<unsigned char>(html[n])) || html[n] == '-'))
            ++n;
        // The n == s test must come first: when the text ends right after '<' or '</', html[s]
        // would be past the end. Something like "a < b" is stepped over as plain text.
        if (n == s || !std::isalpha(static_cast<unsigned char>(html[s]))) {
            ++i;
            continue;
        }
        std::string name = lower(html.substr(s, n - s));
        std::size_t gt = html.find('>', n);
        bool selfClosing = gt != std::string_view::npos && gt > 0 && html[gt - 1] == '/';
        if (closing) {
            auto it = std::find(open.rbegin(), open.rend(), name);
            // Erases from the innermost match to the top, so with div, p, b open, "</div>" empties
            // the stack and "</p>" leaves just div. A close tag with no match changes nothing.
            if (it != open.rend()) open.erase(std::next(it).base(), open.end());
        } else if (name == "script" || name == "style" || name == "textarea" || name == "title") {
            // The content of these elements is raw text, in which "<div>" opens nothing, so the
            // scan jumps to the matching close tag. They are never pushed, so that close tag finds
            // nothing of theirs to pop.
            std::size_t end = html.find("</", n);
            while (end != std::string_view::npos &&
                   lower(html.substr(end + 2, name.size())) != name)
                end = html.find("</", end + 2);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        } else if (!isVoidTag(name) && !selfClosing) {
            open.push_back(std::move(name));
            if (open.size() > kMaxScanDepth) {
                cut = true;
                // i is still at the '<' of the tag that went over the limit, so the kept text ends
                // just before it.
                return i;
            }
        }
        i = n;
    }
    return html.size();
}

// ---- styles -------------------------------------------------------------------------------

enum class Align : std::uint8_t { Left, Center, Right };

// Text properties a child inherits. Each element works on its own copy, so its changes end with it
// and nothing has to be restored.
struct Style {
    Color4B color{34, 34, 34, 255};
    float fontSize = 16;
    bool bold = false;
    bool underline = false;
    Align align = Align::Left;
    // Index into WebPage::links, or -1 outside a link. Descendants copy it, which is how text deep
    // inside an anchor finds its link.
    int link = -1;
};

// Properties of one element that its children don't inherit. An empty optional means the page gave
// no usable value, so the tag's default or an attribute can apply.
struct BlockBox {
    std::optional<Color4B> background;
    float padding = 0;
    std::optional<float> marginTop, marginBottom;
    std::optional<float> width, height;
};

// Returns a length in pixels: "10px" gives 10, and "1.5em" with em 20 gives 30. Percentages and
// words such as "auto" give nullopt, which callers treat as not set.
std::optional<float> parseLength(std::string_view v, float em) {
    v = trim(v);
    std::string s = lower(v);
    auto endsWith = [&](std::string_view suf) {
        return s.size() >= suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0;
    };
    if (endsWith("px")) return parseNumber(std::string_view(s).substr(0, s.size() - 2));
    if (endsWith("em")) {
        auto n = parseNumber(std::string_view(s).substr(0, s.size() - 2));
        return n ? std::optional<float>(*n * em) : std::nullopt;
    }
    if (endsWith("%")) return std::nullopt;
    return parseNumber(s);
}

// Applies the declarations of a style attribute that the game's pages use; the rest are
// ignored.
void applyStyleAttribute(std::string_view css, Style& st, BlockBox& box, float parentFont) {
    while (!css.empty()) {
        std::size_t semi = css.find(';');
        std::string_view decl = css.substr(0, semi);
        // substr(0, npos) has already taken the last declaration whole; emptying css then ends the
        // loop.
        css = semi == std::string_view::npos ? std::string_view() : css.substr(semi + 1);
        std::size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        std::string prop = lower(trim(decl.substr(0, colon)));
        std::string_view value = trim(decl.substr(colon + 1));
        // The offset is found in the lowered copy but applied to the original, so this relies on
        // lower() keeping byte positions.
        if (auto imp = lower(value).find("!important"); imp != std::string::npos)
            value = trim(value.substr(0, imp));
        std::string lv = lower(value);
        if (prop == "color") {
            // An unreadable colour leaves the earlier one in place, so values such as "inherit"
            // keep what the parent passed down.
            if (auto c = parseWebColor(value)) st.color = *c;
        } else if (prop == "background-color" || prop == "background") {
            if (auto c = parseWebColor(value))
                box.background = *c;
            else if (prop == "background") {
                // "background: #fff url(x)": take the first token that is a colour.
                std::size_t sp = value.find(' ');
                if (sp != std::string_view::npos)
                    if (auto c2 = parseWebColor(value.substr(0, sp))) box.background = *c2;
            }
        } else if (prop == "text-align") {
            if (lv == "center")
                st.align = Align::Center;
            else if (lv == "right" || lv == "end")
                st.align = Align::Right;
            else if (lv == "left" || lv == "start" || lv == "justify")
                st.align = Align::Left;
        } else if (prop == "font-size") {
            static constexpr std::pair<std::string_view, float> kWords[] = {
                {"xx-small", 0.6f}, {"x-small", 0.75f}, {"small", 0.89f},
                {"medium", 1.0f},   {"large", 1.2f},    {"x-large", 1.5f},
                {"xx-large", 2.0f}, {"smaller", 0.83f}, {"larger", 1.2f}};
            bool done = false;
            for (auto [w, f] : kWords)
                if (lv == w) {
                    // "smaller" and "larger" scale the parent's size, the other words a fixed 16:
                    // inside 20px text "smaller" gives 16.6, while "small" gives 14.24 anywhere.
                    st.fontSize = (w == "smaller" || w == "larger" ? parentFont : 16.0f) * f;
                    done = true;
                }
            if (!done && !lv.empty() && lv.back() == '%') {
                // A percentage is taken from the parent's size, so 150% inside 20px text gives 30.
                // It is handled here because parseLength() refuses percentages.
                if (auto n = parseNumber(std::string_view(lv).substr(0, lv.size() - 1)))
                    st.fontSize = parentFont * *n / 100;
            } else if (!done) {
                if (auto n = parseLength(lv, parentFont)) st.fontSize = *n;
            }
        } else if (prop == "font-weight") {
            // Numeric weights count as bold from 600 up. Words that are not numbers, such as
            // "normal", fall back to 400 and switch off boldness inherited from the parent.
            st.bold = lv == "bold" || lv == "bolder" || (parseNumber(lv).value_or(400) >= 600);
        } else if (prop == "text-decoration" || prop == "text-decoration-line") {
            st.underline = lv.find("underline") != std::string::npos;
        } else if (prop == "padding") {
            std::size_t sp = value.find(' ');
            // Only the first value is read and it serves all four sides, so "4px 8px" pads by 4
            // everywhere.
            if (auto n = parseLength(value.substr(0, sp), st.fontSize)) box.padding = *n;
        } else if (prop == "margin") {
            std::size_t sp = value.find(' ');
            // The first value sets both top and bottom, so "10px auto" gives 10 above and below.
            // Side margins are not part of this layout.
            if (auto n = parseLength(value.substr(0, sp), st.fontSize))
                box.marginTop = box.marginBottom = *n;
        } else if (prop == "margin-top") {
            box.marginTop = parseLength(value, st.fontSize);
        } else if (prop == "margin-bottom") {
            box.marginBottom = parseLength(value, st.fontSize);
        } else if (prop == "width") {
            box.width = parseLength(value, st.fontSize);
        } else if (prop == "height") {
            box.height = parseLength(value, st.fontSize);
        }
    }
    // Page values are untrusted in size, so they are bounded before any layout sum uses them.
    // Width and height are left as they are here; the image, button and block code bound them
    // where they are used.
    st.fontSize = std::clamp(st.fontSize, 4.0f, 200.0f);
    box.padding = std::clamp(box.padding, 0.0f, 200.0f);
    if (box.marginTop) box.marginTop = std::clamp(*box.marginTop, 0.0f, 400.0f);
    if (box.marginBottom) box.marginBottom = std::clamp(*box.marginBottom, 0.0f, 400.0f);
}

const char* attr(const GumboElement& el, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&el.attributes, name);
    return a ? a->value : nullptr;
}

// True when a class word equals cls or starts with cls and a hyphen: "btn" matches "btn" and
// "btn-primary" but not "btns".
bool hasClass(const GumboElement& el, std::string_view cls) {
    const char* c = attr(el, "class");
    if (!c) return false;
    std::string_view v(c);
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t j = v.find_first_of(" \t\n", i);
        if (j == std::string_view::npos) j = v.size();
        std::string_view word = v.substr(i, j - i);
        if (word == cls || word.substr(0, cls.size() + 1) == std::string(cls) + "-") return true;
        i = j + 1;
    }
    return false;
}

// Address of a <button>: a data-href, a formaction, or a plain "location.href='...'" in its
// onclick (read as text, never run).
std::string buttonHref(const GumboElement& el) {
    if (const char* h = attr(el, "data-href")) return h;
    if (const char* h = attr(el, "formaction")) return h;
    if (const char* on = attr(el, "onclick")) {
        std::string_view s(on);
        std::size_t p = s.find("location");
        if (p != std::string_view::npos) {
            std::size_t q = s.find_first_of("'\"", p);
            if (q != std::string_view::npos) {
                // Looks for the same quote character that opened the string, so
                // location.href='/shop' yields /shop and a double quote inside single quotes
                // doesn't end it.
                std::size_t e = s.find(s[q], q + 1);
                if (e != std::string_view::npos) return std::string(s.substr(q + 1, e - q - 1));
            }
        }
    }
    return {};
}

// ---- layout -------------------------------------------------------------------------------

class Layouter {
  public:
    Layouter(const WebLayoutOptions& o, const WebTextMeasurer& m, WebPage& page)
        : opt_(o), m_(m), page_(page) {
        left_ = 0;
        // A zero or negative width still leaves a one-pixel column to work with.
        right_ = std::max(1.0f, o.width);
    }

    void run(const GumboNode* root) {
        Style st;
        st.fontSize = std::clamp(opt_.baseFontSize, 4.0f, 200.0f);
        const float bodyMargin = 8;
        left_ += bodyMargin;
        right_ -= bodyMargin;
        // The two margins of 8 use up a page of 16 or less, so the column is reopened at one
        // pixel. At width 320 the text runs from 8 to 312.
        if (right_ <= left_) right_ = left_ + 1;
        y_ = bodyMargin;
        walkChildren(root, st, 0);
        finishLine();
        // The last block's bottom margin and the body margin overlap instead of adding up: with 16
        // still pending the page ends 16 below the content, not 24.
        page_.height = std::max(y_ + std::max(pendingMargin_, bodyMargin), 1.0f);
        page_.width = opt_.width;
    }

  private:
    struct Unit {
        std::string text;
        bool spaceBefore = false;
    };

    // Tests the item limit and, as a side effect, marks the page as truncated when it is reached.
    // Call it only when something is about to be added.
    bool full() {
        if (page_.items.size() >= kMaxWebPageItems) {
            page_.truncated = true;
            return true;
        }
        return false;
    }

    void walkChildren(const GumboNode* node, const Style& st, int depth) {
        const GumboVector* children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                                                        : &node->v.element.children;
        // The limit is tested before each child, so a page that has hit it stops walking early
        // instead of measuring text it would drop.
        for (unsigned i = 0; i < children->length && !full(); ++i)
            walk(static_cast<const GumboNode*>(children->data[i]), st, depth + 1);
    }

    void walk(const GumboNode* node, const Style& parent, int depth) {
        // Bounds the recursion of walk(), element() and walkChildren(). Deeper content is left out
        // and the page marked as truncated.
        if (depth > kMaxWebPageDepth) {
            page_.truncated = true;
            return;
        }
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                addText(node->v.text.text, parent);
                return;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                element(node, parent, depth);
                return;
            default:
                return;
        }
    }

    void element(const GumboNode* node, const Style& parent, int depth) {
        const GumboElement& el = node->v.element;
        GumboTag tag = el.tag;
        switch (tag) {
            case GUMBO_TAG_HEAD:
            case GUMBO_TAG_SCRIPT:
            case GUMBO_TAG_STYLE:
            case GUMBO_TAG_TEMPLATE:
            case GUMBO_TAG_NOSCRIPT:
            case GUMBO_TAG_IFRAME:
            case GUMBO_TAG_OBJECT:
            case GUMBO_TAG_EMBED:
            case GUMBO_TAG_SVG:
            case GUMBO_TAG_MATH:
            case GUMBO_TAG_SELECT:
            case GUMBO_TAG_TEXTAREA:
            case GUMBO_TAG_INPUT:
            case GUMBO_TAG_CANVAS:
            case GUMBO_TAG_AUDIO:
            case GUMBO_TAG_VIDEO:
            case GUMBO_TAG_META:
            case GUMBO_TAG_LINK:
                // These subtrees produce no items. The head is still searched because it holds the
                // page title.
                if (tag == GUMBO_TAG_HEAD) findTitle(node, 0);
                return;
            case GUMBO_TAG_TITLE:
                findTitle(node, 0);
                return;
            default:
                break;
        }

        // The order from here on decides who wins: presentational attributes first, then the tag's
        // defaults, then the style attribute over both.
        Style st = parent;
        BlockBox box;
        if (const char* a = attr(el, "align")) {
            std::string v = lower(a);
            if (v == "center")
                st.align = Align::Center;
            else if (v == "right")
                st.align = Align::Right;
            else if (v == "left")
                st.align = Align::Left;
        }
        if (const char* c = attr(el, "bgcolor"))
            if (auto col = parseWebColor(c)) box.background = *col;

        // Heading and small or big sizes scale the parent's size, so they compound when nested: an
        // h1 in 16px text is 32px, and a small inside it 26.56px.
        float em = parent.fontSize;
        bool block = false;
        float margin = 0;
        switch (tag) {
            case GUMBO_TAG_H1:
                st.fontSize = em * 2.0f;
                st.bold = true;
                margin = 0.67f;
                block = true;
                break;
            case GUMBO_TAG_H2:
                st.fontSize = em * 1.5f;
                st.bold = true;
                margin = 0.83f;
                block = true;
                break;
            case GUMBO_TAG_H3:
                st.fontSize = em * 1.17f;
                st.bold = true;
                margin = 1.0f;
                block = true;
                break;
            case GUMBO_TAG_H4:
                st.bold = true;
                margin = 1.33f;
                block = true;
                break;
            case GUMBO_TAG_H5:
                st.fontSize = em * 0.83f;
                st.bold = true;
                margin = 1.67f;
                block = true;
                break;
            case GUMBO_TAG_H6:
                st.fontSize = em * 0.67f;
                st.bold = true;
                margin = 2.33f;
                block = true;
                break;
            case GUMBO_TAG_P:
            case GUMBO_TAG_DL:
            case GUMBO_TAG_FIGURE:
                margin = 1.0f;
                block = true;
                break;
            case GUMBO_TAG_UL:
            case GUMBO_TAG_OL:
                // A list inside another list gets no margins of its own, so it sits tight against
                // the item that contains it.
                margin = listDepth_ == 0 ? 1.0f : 0.0f;
                block = true;
                break;
            case GUMBO_TAG_BLOCKQUOTE:
                margin = 1.0f;
                block = true;
                break;
            case GUMBO_TAG_CENTER:
                st.align = Align::Center;
                block = true;
                break;
            case GUMBO_TAG_HTML:
            case GUMBO_TAG_BODY:
            case GUMBO_TAG_DIV:
            case GUMBO_TAG_LI:
            case GUMBO_TAG_SECTION:
            case GUMBO_TAG_ARTICLE:
            case GUMBO_TAG_HEADER:
            case GUMBO_TAG_FOOTER:
            case GUMBO_TAG_NAV:
            case GUMBO_TAG_MAIN:
            case GUMBO_TAG_ASIDE:
            case GUMBO_TAG_FORM:
            case GUMBO_TAG_TABLE:
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_THEAD:
            case GUMBO_TAG_TFOOT:
            case GUMBO_TAG_TR:
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
            case GUMBO_TAG_DT:
            case GUMBO_TAG_DD:
            case GUMBO_TAG_FIGCAPTION:
            case GUMBO_TAG_PRE:
            case GUMBO_TAG_ADDRESS:
            case GUMBO_TAG_FIELDSET:
            case GUMBO_TAG_CAPTION:
                block = true;
                break;
            case GUMBO_TAG_B:
            case GUMBO_TAG_STRONG:
                st.bold = true;
                break;
            case GUMBO_TAG_U:
            case GUMBO_TAG_INS:
                st.underline = true;
                break;
            case GUMBO_TAG_SMALL:
                st.fontSize = em * 0.83f;
                break;
            case GUMBO_TAG_BIG:
                st.fontSize = em * 1.2f;
                break;
            default:
                break;
        }
        if (tag == GUMBO_TAG_TH) st.bold = true;
        if (tag == GUMBO_TAG_FONT) {
            if (const char* c = attr(el, "color"))
                if (auto col = parseWebColor(c)) st.color = *col;
            if (const char* s = attr(el, "size")) {
                static constexpr float kSizes[] = {10, 13, 16, 18, 24, 32, 48};
                std::string_view sv = trim(s);
                int rel = 0;
                // The sign is remembered and cut off, since parseNumber() fails on a plus and a
                // minus would otherwise be applied twice.
                if (!sv.empty() && (sv[0] == '+' || sv[0] == '-')) rel = sv[0] == '+' ? 1 : -1;
                if (auto n = parseNumber(rel ? sv.substr(1) : sv)) {
                    // Signed sizes count from 3. With the base at 16, "+1" gives index 4 and 18px,
                    // "-1" gives index 2 and 13px, and "5" gives 24px. Results outside 1 to 7 use
                    // the nearest end of the table.
                    int idx = static_cast<int>(std::lround(rel ? 3 + rel * *n : *n));
                    st.fontSize = kSizes[std::clamp(idx, 1, 7) - 1] * opt_.baseFontSize / 16.0f;
                }
            }
        }
        if (tag == GUMBO_TAG_BODY) {
            if (const char* t = attr(el, "text"))
                if (auto col = parseWebColor(t)) st.color = *col;
        }
        // An anchor without an href is plain text. The link look is set before the style attribute
        // is applied, so a page can recolour it or drop the underline.
        bool isLink = tag == GUMBO_TAG_A && attr(el, "href");
        if (isLink) {
            st.color = {0, 102, 204, 255};
            st.underline = true;
        }
        if (const char* css = attr(el, "style")) applyStyleAttribute(css, st, box, parent.fontSize);

        if (tag == GUMBO_TAG_BODY || tag == GUMBO_TAG_HTML) {
            if (box.background) page_.background = *box.background;
            // The colour now belongs to the whole page. Clearing it here stops the block code
            // below from also adding a box for it.
            box.background.reset();
        }

        if (isLink) {
            std::string href = attr(el, "href");
            // The index is taken before the push, so it names the entry added next. Its areas
            // start empty and are filled as lines and boxes are finished.
            st.link = static_cast<int>(page_.links.size());
            page_.links.push_back({std::move(href), {}});
        }

        if (tag == GUMBO_TAG_BR) {
            lineBreak(st);
            return;
        }
        if (tag == GUMBO_TAG_HR) {
            beginBlock(st.fontSize * 0.5f);
            pushItem(WebDisplayItem{WebDisplayItem::Kind::Box,
                                    Rect(left_, y_, right_ - left_, 1),
                                    {200, 200, 200, 255},
                                    0,
                                    {},
                                    0,
                                    false,
                                    false,
                                    -1});
            y_ += 1;
            endBlock(st.fontSize * 0.5f);
            return;
        }
        if (tag == GUMBO_TAG_IMG) {
            image(el, st, box);
            return;
        }
        bool isButton = tag == GUMBO_TAG_BUTTON || (tag == GUMBO_TAG_A && hasClass(el, "button")) ||
                        (tag == GUMBO_TAG_A && hasClass(el, "btn"));
        if (isButton) {
            button(node, el, st, box, parent);
            return;
        }

        if (!block) {
            walkChildren(node, st, depth);
            return;
        }

        // Default margins are in units of the element's own font size, so an h1 at 32px gets 0.67
        // * 32 = 21.44 above and below unless the style attribute says otherwise.
        float mTop = box.marginTop.value_or(margin * st.fontSize);
        float mBottom = box.marginBottom.value_or(margin * st.fontSize);
        beginBlock(mTop);
        // Alignment changes after beginBlock(), because that call may still finish a line of the
        // surrounding block, which has to use the old alignment.
        Align savedAlign = lineAlign_;
        lineAlign_ = st.align;
        float savedLeft = left_, savedRight = right_;
        // The background goes into the list before the content, but its height isn't known yet.
        // The index is kept so that the height can be filled in once the children are laid out.
        std::size_t bgIndex = page_.items.size();
        float top = y_;
        if (box.background)
            pushItem(WebDisplayItem{WebDisplayItem::Kind::Box,
                                    Rect(left_, y_, right_ - left_, 0),
                                    *box.background,
                                    0,
                                    {},
                                    0,
                                    false,
                                    false,
                                    st.link});
        // Padding takes at most a quarter of the width on each side, so at least half is left: 40
        // asked for in a 100-wide block becomes 25.
        float pad = std::min(box.padding, (right_ - left_) * 0.25f);
        left_ += pad;
        right_ -= pad;
        y_ += pad;
        if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) {
            // The indent is two ems, where marker() then puts the number or bullet. In a very
            // narrow column it stops one pixel short of the right edge.
            left_ = std::min(left_ + st.fontSize * 2.0f, right_ - 1);
            ++listDepth_;
            // The outer list's numbering is set aside and put back, so an inner list doesn't
            // disturb the count of the items after it.
            int saved = listCounter_;
            bool savedOrdered = listOrdered_;
            listOrdered_ = tag == GUMBO_TAG_OL;
            listCounter_ = 0;
            if (const char* startAttr = attr(el, "start"))
                if (auto n = parseNumber(startAttr))
                    listCounter_ = static_cast<int>(std::clamp(*n, -1e6f, 1e6f)) - 1;
            walkChildren(node, st, depth);
            listCounter_ = saved;
            listOrdered_ = savedOrdered;
            --listDepth_;
        } else if (tag == GUMBO_TAG_BLOCKQUOTE) {
            left_ = std::min(left_ + st.fontSize * 2.0f, right_ - 1);
            right_ = std::max(right_ - st.fontSize * 2.0f, left_ + 1);
            walkChildren(node, st, depth);
        } else {
            if (tag == GUMBO_TAG_LI && listDepth_ > 0) marker(st);
            walkChildren(node, st, depth);
        }
        // The last line has to be finished while this block's alignment and edges are still in
        // force; restoring them first would align it against the parent.
        finishLine();
        lineAlign_ = savedAlign;
        y_ += pad;
        // The height works as a minimum that includes the padding: taller content makes the block
        // grow rather than being cut.
        if (box.height) y_ = std::max(y_, top + std::clamp(*box.height, 0.0f, 20000.0f));
        left_ = savedLeft;
        right_ = savedRight;
        // When the item limit dropped the background, bgIndex equals the size of the list and
        // there is nothing to patch.
        if (box.background && bgIndex < page_.items.size()) {
            page_.items[bgIndex].rect.size.height = y_ - top;
            // This box never enters line_, so finishLine() can't record it; its link area is added
            // here, once its height is final.
            if (st.link >= 0)
                page_.links[static_cast<std::size_t>(st.link)].areas.push_back(
                    page_.items[bgIndex].rect);
        }
        endBlock(mBottom);
    }

    // Takes the first title that has text, in document order, and looks at most eight levels down.
    void findTitle(const GumboNode* node, int depth) {
        if (depth > 8 || !page_.title.empty()) return;
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_TITLE) {
            std::string text;
            collectText(node, text, 0);
            page_.title = std::string(trim(text));
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT) return;
        const GumboVector& ch = node->v.element.children;
        for (unsigned i = 0; i < ch.length; ++i)
            findTitle(static_cast<const GumboNode*>(ch.data[i]), depth + 1);
    }

    static void collectText(const GumboNode* node, std::string& out, int depth) {
        // The length is tested before a node is appended, so one long text node can still carry
        // the result past 4096 bytes.
        if (depth > kMaxWebPageDepth || out.size() > 4096) return;
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
            node->type == GUMBO_NODE_CDATA) {
            out += node->v.text.text;
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT) return;
        if (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE)
            return;
        const GumboVector& ch = node->v.element.children;
        for (unsigned i = 0; i < ch.length; ++i)
            collectText(static_cast<const GumboNode*>(ch.data[i]), out, depth + 1);
    }

    void beginBlock(float marginTop) {
        finishLine();
        // Adjoining margins overlap instead of adding up: a block ending with 16 followed by one
        // asking for 21 leaves a gap of 21.
        y_ += std::max(pendingMargin_, marginTop);
        pendingMargin_ = 0;
        pendingSpace_ = false;
    }

    void endBlock(float marginBottom) {
        finishLine();
        // The margin is only noted, not added to y_, so that a following block or the end of the
        // page can overlap with it.
        pendingMargin_ = std::max(pendingMargin_, marginBottom);
        pendingSpace_ = false;
    }

    // Called when inline content is about to start. It acts only on an empty line, because items
    // already on a line carry the current y_ and would be left behind.
    void flushMargin() {
        if (pendingMargin_ > 0 && line_.empty()) {
            y_ += pendingMargin_;
            pendingMargin_ = 0;
        }
    }

    // Draws the number or bullet to the left of left_, in the list's indent. It doesn't enter
    // line_, so aligning the item's text leaves the marker where it is.
    void marker(const Style& st) {
        flushMargin();
        float lh = m_.lineHeight(st.fontSize);
        if (listOrdered_) {
            std::string label = std::to_string(++listCounter_) + ".";
            float w = m_.measure(label, st.fontSize, st.bold);
            // The label ends 0.4 em before the text, so numbers of different width line up on the
            // right: at 16px the gap is 6.4.
            pushItem(WebDisplayItem{WebDisplayItem::Kind::Text,
                                    Rect(left_ - w - st.fontSize * 0.4f, y_, w, lh), st.color, 0,
                                    std::move(label), st.fontSize, st.bold, false, -1});
        } else {
            // The bullet is a box whose corner radius is half its side, which makes it a disc. At
            // 16px it is 5.6 wide, centred on the line's height and 9.6 left of the text.
            float d = std::max(2.0f, st.fontSize * 0.35f);
            pushItem(WebDisplayItem{
                WebDisplayItem::Kind::Box,
                Rect(left_ - st.fontSize * 0.6f - d * 0.5f, y_ + (lh - d) * 0.5f, d, d),
                st.color,
                d * 0.5f,
                {},
                0,
                false,
                false,
                -1});
        }
    }

    void pushItem(WebDisplayItem item) {
        if (full()) return;
        page_.items.push_back(std::move(item));
    }

    // Places an atomic inline box (image, button) on the current line, wrapping first when it
    // does not fit. `items` are already in the page with x relative to the box's left edge.
    void placeAtomic(float w, float h, std::size_t firstItem) {
        flushMargin();
        float space = 0;
        if (pendingSpace_ && !line_.empty()) space = spaceWidth_;
        // An empty line never wraps, so a box as wide as the column is still placed instead of
        // producing blank lines.
        if (!line_.empty() && lineX_ + space + w > right_) {
            finishLine();
            space = 0;
        }
        if (line_.empty()) lineX_ = left_;
        float x = lineX_ + space;
        for (std::size_t i = firstItem; i < page_.items.size(); ++i) {
            page_.items[i].rect.origin.x += x;
            page_.items[i].rect.origin.y = y_ + (page_.items[i].rect.origin.y);
            // Every part is entered with the whole box's height, not its own, so finishLine()
            // lowers them all by the same amount and a button's label stays inside its box.
            line_.push_back({i, h});
        }
        lineX_ = x + w;
        lineHeight_ = std::max(lineHeight_, h);
        pendingSpace_ = false;
        // Without this, the next word could be merged into the button's own label, which is a text
        // item at the end of line_.
        lastWord_ = false;
    }

    void image(const GumboElement& el, const Style& st, BlockBox& box) {
        const char* src = attr(el, "src");
        std::optional<Size> natural;
        if (src && opt_.imageSize) natural = opt_.imageSize(src);
        // Sizes from the style attribute come first, then the width and height attributes, then
        // the natural size.
        std::optional<float> w = box.width, h = box.height;
        if (!w)
            if (const char* a = attr(el, "width")) w = parseNumber(a);
        if (!h)
            if (const char* a = attr(el, "height")) h = parseNumber(a);
        float nw = natural ? natural->width : 32, nh = natural ? natural->height : 32;
        // Written as !(x > 0) so that NaN is caught along with zero and negatives. Both sides then
        // become 32, which keeps the divisions below away from zero.
        if (!(nw > 0) || !(nh > 0)) nw = nh = 32;
        float fw, fh;
        if (w && h) {
            fw = *w;
            fh = *h;
        } else if (w) {
            fw = *w;
            // The missing side follows the natural ratio: width 100 for a 200x50 picture gives
            // height 25.
            fh = *w * nh / nw;
        } else if (h) {
            fh = *h;
            fw = *h * nw / nh;
        } else {
            fw = nw;
            fh = nh;
        }
        fw = std::clamp(std::isfinite(fw) ? fw : 0.0f, 0.0f, 10000.0f);
        fh = std::clamp(std::isfinite(fh) ? fh : 0.0f, 0.0f, 10000.0f);
        float avail = right_ - left_;
        // An image too wide for the column shrinks in proportion: 608x100 in a column of 304
        // becomes 304x50.
        if (fw > avail && fw > 0) {
            fh *= avail / fw;
            fw = avail;
        }
        // Tested before pushing, because placeAtomic() needs the item to exist at index first.
        if (full()) return;
        std::size_t first = page_.items.size();
        pushItem(WebDisplayItem{WebDisplayItem::Kind::Image,
                                Rect(0, 0, fw, fh),
                                {255, 255, 255, 255},
                                0,
                                src ? src : "",
                                0,
                                false,
                                false,
                                st.link});
        placeAtomic(fw, fh, first);
    }

    void button(const GumboNode* node, const GumboElement& el, Style st, const BlockBox& box,
                const Style& parent) {
        std::string label;
        collectText(node, label, 0);
        // Collapse white space the way text runs do.
        std::string text;
        bool space = false;
        for (std::size_t i = 0; i < label.size();) {
            char32_t cp = nextCodePoint(label, i);
            if (isSpace(cp)) {
                // Blanks are only remembered and written before the next character, so those at
                // either end vanish: "  Buy  now " becomes "Buy now".
                space = !text.empty();
                continue;
            }
            if (space) text += ' ';
            space = false;
            appendUtf8(text, cp);
        }
        if (el.tag == GUMBO_TAG_BUTTON) {
            std::string href = buttonHref(el);
            if (!href.empty()) {
                // A button with an address of its own gets its own link entry. Without one it
                // keeps the link of an enclosing anchor, or -1.
                st.link = static_cast<int>(page_.links.size());
                page_.links.push_back({std::move(href), {}});
            }
        }
        bool customColor = st.color != parent.color && !(st.link >= 0 && el.tag == GUMBO_TAG_A);
        Color4B fg = customColor ? st.color : Color4B{255, 255, 255, 255};
        if (el.tag == GUMBO_TAG_A) {
            // A link styled as a button: its text takes the button's colours, not the link's.
            Style plain;
            BlockBox b2;
            if (const char* css = attr(el, "style"))
                applyStyleAttribute(css, plain, b2, parent.fontSize);
            // The style attribute was applied again to a plain Style, so a colour that differs
            // from the default must come from the attribute; otherwise the label is white.
            fg = plain.color != Style{}.color ? plain.color : Color4B{255, 255, 255, 255};
        }
        Color4B bg = box.background.value_or(Color4B{245, 166, 35, 255});
        float lh = m_.lineHeight(st.fontSize);
        float tw = m_.measure(text, st.fontSize, true);
        float padX = st.fontSize, padY = st.fontSize * 0.5f;
        // One em of padding goes on either side of the label, limited to the column: with the
        // built-in measurer, "Play" at 16px is 38.4 wide and the button 70.4.
        float w = std::min(tw + 2 * padX, right_ - left_);
        if (box.width) w = std::clamp(*box.width, 1.0f, right_ - left_);
        float h = lh + 2 * padY;
        if (box.height) h = std::clamp(*box.height, 1.0f, 2000.0f);
        if (full()) return;
        std::size_t first = page_.items.size();
        pushItem(WebDisplayItem{WebDisplayItem::Kind::Box,
                                Rect(0, 0, w, h),
                                bg,
                                std::min(h * 0.5f, 12.0f),
                                {},
                                0,
                                false,
                                false,
                                st.link});
        // A label too long for the button gets a text rectangle four pixels narrower than the box,
        // which keeps the centring offset from going negative once the button is at least 4 wide.
        float textW = std::min(tw, w - 4);
        pushItem(WebDisplayItem{WebDisplayItem::Kind::Text,
                                Rect((w - textW) * 0.5f, (h - lh) * 0.5f, textW, lh), fg, 0,
                                std::move(text), st.fontSize, true, false, st.link});
        placeAtomic(w, h, first);
    }

    void lineBreak(const Style& st) {
        flushMargin();
        // After text, a break just ends the line. On an empty line it adds a blank one, so
        // "a<br><br>b" leaves one empty line between the two.
        if (line_.empty()) {
            y_ += m_.lineHeight(st.fontSize);
        } else {
            lineHeight_ = std::max(lineHeight_, m_.lineHeight(st.fontSize));
            finishLine();
        }
        pendingSpace_ = false;
    }

    // The words of a text run: pieces between which the line may wrap. Spaces separate them;
    // elsewhere the engine's line-break table says where a piece ends.
    std::vector<Unit> splitUnits(std::string_view text) {
        std::vector<Unit> units;
        std::string cur;
        bool spaceBefore = false;
        char32_t prev = 0;
        auto push = [&] {
            // spaceBefore tells placeWord() whether a gap goes before this unit. Units split by
            // the line-break table alone have none, so they join up when they share a line.
            if (!cur.empty()) units.push_back({std::move(cur), spaceBefore});
            cur.clear();
            spaceBefore = false;
        };
        for (std::size_t i = 0; i < text.size();) {
            char32_t cp = nextCodePoint(text, i);
            if (cp == 0) continue;
            if (isSpace(cp)) {
                push();
                // Set after push(), which clears the flag. A run of several blanks pushes nothing
                // more and still counts as one space.
                spaceBefore = true;
                prev = 0;
                continue;
            }
            if (!cur.empty() && lineBreakAllowed(prev, cp)) push();
            appendUtf8(cur, cp);
            prev = cp;
        }
        push();
        return units;
    }

    void addText(const char* raw, const Style& st) {
        if (!raw) return;
        std::string_view text(raw);
        char32_t lastCp = 0;
        // A trailing blank produces no unit, so the last character is looked up separately and
        // turned into a pending space for the next run.
        for (std::size_t i = 0; i < text.size();) lastCp = nextCodePoint(text, i);
        const bool endsWithSpace = isSpace(lastCp);
        std::vector<Unit> units = splitUnits(text);
        if (units.empty()) {
            // White space between two inline elements, as in "<b>a</b> <i>b</i>", still separates
            // them. The pending margin is left alone, so blanks between blocks don't use it up.
            if (!text.empty()) pendingSpace_ = true;
            return;
        }
        flushMargin();
        spaceWidth_ = m_.measure(" ", st.fontSize, st.bold);
        for (Unit& u : units) {
            if (full()) return;
            if (u.spaceBefore) pendingSpace_ = true;
            float w = m_.measure(u.text, st.fontSize, st.bold);
            float avail = right_ - left_;
            if (w > avail) {
                // A word longer than the line is broken between characters.
                std::string piece;
                for (std::size_t i = 0; i < u.text.size();) {
                    std::string one;
                    appendUtf8(one, nextCodePoint(u.text, i));
                    // Pieces grow until the next character would overflow. In a column of 100 at
                    // 8.8 per letter, a 30-letter word becomes 11, 11 and 8. A single character
                    // wider than the column is still placed, because an empty piece is never
                    // flushed.
                    if (!piece.empty() && m_.measure(piece + one, st.fontSize, st.bold) > avail) {
                        placeWord(piece, m_.measure(piece, st.fontSize, st.bold), st);
                        piece.clear();
                    }
                    piece += one;
                }
                if (!piece.empty()) placeWord(piece, m_.measure(piece, st.fontSize, st.bold), st);
            } else {
                placeWord(u.text, w, st);
            }
        }
        pendingSpace_ = endsWithSpace;
    }

    void placeWord(const std::string& word, float w, const Style& st) {
        // A space at the start of a line is dropped, since nothing stands before it.
        float space = pendingSpace_ && !line_.empty() ? spaceWidth_ : 0;
        // The small slack absorbs rounding in the summed widths, so a word that fits exactly isn't
        // pushed to the next line.
        if (!line_.empty() && lineX_ + space + w > right_ + 0.01f) {
            finishLine();
            space = 0;
        }
        if (line_.empty()) lineX_ = left_;
        float lh = m_.lineHeight(st.fontSize);
        // Runs of the same look continue the previous text item.
        if (!line_.empty() && lastWord_) {
            WebDisplayItem& last = page_.items[line_.back().index];
            if (last.kind == WebDisplayItem::Kind::Text && last.fontSize == st.fontSize &&
                last.bold == st.bold && last.underline == st.underline && last.link == st.link &&
                last.color == st.color && std::abs(last.rect.maxX() - lineX_) < 0.01f &&
                last.text.size() < 4096) {
                if (space > 0) last.text += ' ';
                last.text += word;
                last.rect.size.width += space + w;
                lineX_ += space + w;
                pendingSpace_ = false;
                return;
            }
        }
        if (full()) return;
        // A new item starts after the space, so the gap belongs to no item. Its y is the top of
        // the line until finishLine() lowers it.
        page_.items.push_back(WebDisplayItem{WebDisplayItem::Kind::Text,
                                             Rect(lineX_ + space, y_, w, lh), st.color, 0, word,
                                             st.fontSize, st.bold, st.underline, st.link});
        line_.push_back({page_.items.size() - 1, lh});
        lastWord_ = true;
        lineX_ += space + w;
        lineHeight_ = std::max(lineHeight_, lh);
        pendingSpace_ = false;
    }

    void finishLine() {
        if (line_.empty()) return;
        float width = 0;
        float minX = page_.items[line_.front().index].rect.minX();
        for (auto& l : line_) width = std::max(width, page_.items[l.index].rect.maxX() - minX);
        Align align = lineAlign_;
        float shift = 0;
        if (align == Align::Center) shift = std::max(0.0f, (right_ - left_ - width) * 0.5f);
        if (align == Align::Right) shift = std::max(0.0f, right_ - left_ - width);
        // Items sit on the line's bottom; atomic boxes carry their own top offset already.
        for (auto& l : line_) {
            WebDisplayItem& it = page_.items[l.index];
            it.rect.origin.x += shift;
            it.rect.origin.y += lineHeight_ - l.height;
            // Areas are recorded after the shift so that they match what is drawn. A link that
            // wraps gets a rectangle for each of its items.
            if (it.link >= 0 && static_cast<std::size_t>(it.link) < page_.links.size())
                page_.links[static_cast<std::size_t>(it.link)].areas.push_back(it.rect);
        }
        y_ += lineHeight_;
        line_.clear();
        lastWord_ = false;
        lineHeight_ = 0;
        pendingSpace_ = false;
    }

    // Refers to an item by index, because a pointer would dangle when page_.items grows.
    struct LineEntry {
        std::size_t index;
        float height;
    };
    const WebLayoutOptions& opt_;
    const WebTextMeasurer& m_;
    WebPage& page_;
    float left_ = 0, right_ = 0, y_ = 0;
    // Bottom margin of the last finished block, not yet added to y_. beginBlock() or flushMargin()
    // uses it up.
    float pendingMargin_ = 0;
    // White space was seen since the last word. Whether it takes up room is decided when the next
    // word or box is placed.
    bool pendingSpace_ = false;
    bool lastWord_ = false;
    float spaceWidth_ = 4;
    std::vector<LineEntry> line_;
    // lineX_ is the right end of what has been placed and means nothing while line_ is empty; the
    // placing code sets it to left_ first.
    float lineX_ = 0, lineHeight_ = 0;
    int listDepth_ = 0;
    int listCounter_ = 0;
    bool listOrdered_ = false;
    // Alignment of the innermost open block: a line takes the one current when it finishes.
    Align lineAlign_ = Align::Left;
};

}  // namespace

float WebTextMeasurer::measure(std::string_view utf8, float fontSize, bool bold) const {
    float w = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = nextCodePoint(utf8, i);
        w += isWide(cp) ? fontSize : fontSize * (bold ? 0.6f : 0.55f);
    }
    return w;
}

int WebPage::linkAt(Vec2 p) const {
    // Searches backwards, so where areas overlap the link that opened later in the document wins,
    // such as one nested inside another.
    for (std::size_t i = links.size(); i-- > 0;)
        for (const Rect& r : links[i].areas)
            if (r.containsPoint(p)) return static_cast<int>(i);
    return -1;
}

std::optional<Color4B> parseWebColor(std::string_view text) {
    std::string s = lower(trim(text));
    if (s.empty()) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (s[0] == '#') {
        std::string h = s.substr(1);
        for (char c : h)
            if (hex(c) < 0) return std::nullopt;
        if (h.size() == 3 || h.size() == 4) {
            // A single digit is doubled by multiplying by 17: in "#f80", f becomes 255 and 8
            // becomes 136. A fourth digit gives the alpha, which is otherwise 255.
            auto v = [&](std::size_t i) { return static_cast<std::uint8_t>(hex(h[i]) * 17); };
            return Color4B{v(0), v(1), v(2), h.size() == 4 ? v(3) : std::uint8_t{255}};
        }
        if (h.size() == 6 || h.size() == 8) {
            auto v = [&](std::size_t i) {
                return static_cast<std::uint8_t>(hex(h[i]) * 16 + hex(h[i + 1]));
            };
            return Color4B{v(0), v(2), v(4), h.size() == 8 ? v(6) : std::uint8_t{255}};
        }
        return std::nullopt;
    }
    // The prefix also covers "rgba(". Arguments must be separated by commas; fewer than three is
    // an error.
    if (s.rfind("rgb", 0) == 0) {
        std::size_t open = s.find('('), close = s.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            return std::nullopt;
        std::string_view args(s.data() + open + 1, close - open - 1);
        float v[4] = {0, 0, 0, 1};
        int n = 0;
        while (n < 4) {
            std::size_t comma = args.find(',');
            std::string_view a = trim(args.substr(0, comma));
            bool pct = !a.empty() && a.back() == '%';
            auto num = parseNumber(pct ? a.substr(0, a.size() - 1) : a);
            if (!num) return std::nullopt;
            // Percentages are scaled to 255 for colours and to 1 for alpha, so 20% red gives 51
            // and 50% alpha gives 0.5.
            v[n] = pct ? *num * (n == 3 ? 0.01f : 2.55f) : *num;
            ++n;
            if (comma == std::string_view::npos) break;
            args = args.substr(comma + 1);
        }
        if (n < 3) return std::nullopt;
        auto c = [](float f) {
            // Clamped before the cast, because converting a float outside the target's range is
            // undefined. Adding 0.5 rounds, so an alpha of 0.5 becomes 128.
            return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 255.0f) + 0.5f);
        };
        return Color4B{c(v[0]), c(v[1]), c(v[2]), c(v[3] * 255.0f)};
    }
    static constexpr std::pair<std::string_view, Color4B> kNames[] = {
        {"black", {0, 0, 0, 255}},       {"white", {255, 255, 255, 255}},
        {"red", {255, 0, 0, 255}},       {"green", {0, 128, 0, 255}},
        {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"gray", {128, 128, 128, 255}},
        {"grey", {128, 128, 128, 255}},  {"silver", {192, 192, 192, 255}},
        {"maroon", {128, 0, 0, 255}},    {"purple", {128, 0, 128, 255}},
        {"fuchsia", {255, 0, 255, 255}}, {"lime", {0, 255, 0, 255}},
        {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},
        {"teal", {0, 128, 128, 255}},    {"aqua", {0, 255, 255, 255}},
        {"pink", {255, 192, 203, 255}},  {"brown", {165, 42, 42, 255}},
        {"gold", {255, 215, 0, 255}},    {"transparent", {0, 0, 0, 0}},
    };
    for (auto& [name, c] : kNames)
        if (s == name) return c;
    return std::nullopt;
}

WebPage layoutWebPage(std::string_view html, const WebLayoutOptions& options) {
    WebPage page;
    if (html.size() > kMaxWebPageBytes) {
        // The size limit comes first, so the depth scan below never runs over more than the
        // permitted bytes.
        html = html.substr(0, kMaxWebPageBytes);
        page.truncated = true;
    }
    bool cut = false;
    html = html.substr(0, boundedLength(html, cut));
    page.truncated = page.truncated || cut;

    GumboOptions gopt = kGumboDefaultOptions;
    gopt.max_errors = 16;
    GumboOutput* out = gumbo_parse_with_options(&gopt, html.data(), html.size());
    // Without a tree the caller gets an empty page that still carries the truncated flag.
    if (!out) return page;
    // Declared before the layouter, which keeps a reference to it and to page for the whole run.
    WebTextMeasurer fallback;
    Layouter layouter(options, options.measurer ? *options.measurer : fallback, page);
    layouter.run(out->document);
    // The tree can go now: titles, texts and link addresses were copied into strings owned by
    // page.
    gumbo_destroy_output(&gopt, out);
    return page;
}

}  // namespace engine
