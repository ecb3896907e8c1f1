/*
 * Converts between numbers and their shown form, and reads or writes the text of a node without
 * the caller knowing its widget class. set and get try the same four classes in the same order. A
 * null node or one of another class makes set do nothing and get return an empty string.
 */
#include "game/play/PlayText.h"

#include <charconv>
#include <string_view>

#include "engine/scene/BMFontLabel.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace PlayText {

std::string withCommas(long long value) {
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest long long correct, whose positive counterpart does
    // not fit the signed type.
    unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(v);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before
        // index 1 (six left) and one before index 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

long long parseNumber(const std::string& text) {
    char buffer[32];
    std::size_t n = 0;
    for (char c : text) {
        if (c == ',') continue;
        // More than 31 characters besides commas count as unreadable.
        if (n + 1 >= sizeof buffer) return 0;
        buffer[n++] = c;
    }
    long long value = 0;
    const auto result = std::from_chars(buffer, buffer + n, value);
    // from_chars stops at the first character that is no digit, so "12a" reads as 12. A leading
    // "+" or a value out of range gives 0.
    return result.ec == std::errc() ? value : 0;
}

std::string prefixed(const char* prefix, const std::string& text) {
    std::string out(prefix);
    out.append(text);
    return out;
}

void set(engine::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::TextBMFont*>(node)) {
        if (t->getString() != text) t->setString(text);
    } else if (auto* t2 = dynamic_cast<engine::ui::Text*>(node)) {
        if (t2->getString() != text) t2->setString(text);
    } else if (auto* l = dynamic_cast<engine::BMFontLabel*>(node)) {
        l->setString(text);
    } else if (auto* l2 = dynamic_cast<engine::Label*>(node)) {
        l2->setString(text);
    }
}

// Only the two classes handled here are prepared; for the bitmap font classes the call does
// nothing.
void prepareDigits(engine::Node* node) {
    static constexpr std::string_view kDigits = "0123456789,+-:";
    if (auto* t = dynamic_cast<engine::ui::Text*>(node)) {
        if (engine::Label* label = t->getRenderer()) label->prepareGlyphs(kDigits);
    } else if (auto* l = dynamic_cast<engine::Label*>(node)) {
        l->prepareGlyphs(kDigits);
    }
}

std::string get(const engine::Node* node) {
    if (auto* t = dynamic_cast<const engine::ui::TextBMFont*>(node)) return t->getString();
    if (auto* t2 = dynamic_cast<const engine::ui::Text*>(node)) return t2->getString();
    if (auto* l = dynamic_cast<const engine::BMFontLabel*>(node)) return l->getString();
    if (auto* l2 = dynamic_cast<const engine::Label*>(node)) return l2->getString();
    return {};
}

}  // namespace PlayText
