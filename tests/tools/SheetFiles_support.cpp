#include "tests/tools/SheetFiles_support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

namespace quorvel::assetpack::testing {
namespace {

struct Token {
    std::string tag;   // "key", "string", "integer", "true", "false", "dict", "/dict", ...
    std::string text;  // element text for key, string and integer
};

std::vector<Token> tokenize(const std::string& xml) {
    std::vector<Token> out;
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        const size_t end = xml.find('>', pos);
        if (end == std::string::npos) break;
        std::string tag = xml.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        if (!tag.empty() && tag.back() == '/') tag.pop_back();
        tag = tag.substr(0, tag.find(' '));
        if (tag == "key" || tag == "string" || tag == "integer") {
            const size_t close = xml.find("</" + tag + ">", pos);
            out.push_back({tag, xml.substr(pos, close - pos)});
            pos = close + tag.size() + 3;
        } else {
            out.push_back({tag, ""});
        }
    }
    return out;
}

std::pair<int, int> readPair(const std::string& s) {
    int a = -1, b = -1;
    std::sscanf(s.c_str(), "{%d,%d}", &a, &b);
    return {a, b};
}

}  // namespace

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ParsedPlist parseSheetPlist(const std::string& text) {
    ParsedPlist out;
    const auto t = tokenize(text);
    size_t i = 0;
    auto valueAfter = [&](size_t k) -> const Token& { return t[k + 1]; };
    for (; i < t.size(); ++i) {
        if (t[i].tag == "key" && t[i].text == "frames") break;
    }
    // frames: <dict> (<key>name</key> <dict> ... </dict>)* </dict>
    for (i += 2; i + 1 < t.size() && t[i].tag == "key"; ++i) {
        PlistFrame f;
        f.name = t[i].text;
        for (i += 2; i < t.size() && t[i].tag != "/dict"; i += 2) {
            const std::string& k = t[i].text;
            const Token& v = valueAfter(i);
            if (k == "frame") {
                int x = -1, y = -1, w = -1, h = -1;
                std::sscanf(v.text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
                f.rect = {x, y, w, h};
            } else if (k == "rotated") {
                f.rotated = v.tag == "true";
            } else if (k == "sourceColorRect") {
                int x = -1, y = -1, w = -1, h = -1;
                std::sscanf(v.text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
                f.colorRectSize =
                    (x == 0 && y == 0) ? std::make_pair(w, h) : std::make_pair(-1, -1);
            } else if (k == "sourceSize") {
                f.sourceSize = readPair(v.text);
            }
        }
        out.frames.push_back(f);
    }
    for (; i + 1 < t.size(); ++i) {
        if (t[i].tag != "key") continue;
        const Token& v = valueAfter(i);
        if (t[i].text == "format") out.format = std::stoi(v.text);
        if (t[i].text == "size") std::tie(out.width, out.height) = readPair(v.text);
        if (t[i].text == "textureFileName") out.texture = v.text;
        if (t[i].text == "realTextureFileName") out.realTexture = v.text;
    }
    return out;
}

}  // namespace quorvel::assetpack::testing
