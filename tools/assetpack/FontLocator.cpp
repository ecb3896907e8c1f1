/*
 * Asks fc-match about the wanted families in order and returns the file of the first one that is
 * really installed. An answer counts when familyListNames finds the family among the returned
 * names and the file exists; otherwise the loop moves on to the next family.
 */
#include "tools/assetpack/FontLocator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "tools/assetpack/Subprocess.h"

namespace quorvel::assetpack {
namespace {

std::string normalised(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so only the
    // trailing spaces are erased.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool familyListNames(const std::string& familyList, const std::string& family) {
    const std::string wanted = normalised(family);
    // Without this, an empty name would match an empty entry, such as the middle one in "A,,B".
    if (wanted.empty()) return false;
    std::istringstream names(familyList);
    std::string name;
    while (std::getline(names, name, ',')) {
        if (normalised(name) == wanted) return true;
    }
    return false;
}

std::string locateFontFile(const std::vector<std::string>& families, std::string* matchedFamily) {
    for (const auto& family : families) {
        std::string out;
        // The format puts the family list on the first line and the file on the second, in the
        // order the two getline calls read them.
        if (runProgramCapture({"fc-match", "--format=%{family}\n%{file}\n", family}, out) != 0)
            continue;
        std::istringstream lines(out);
        std::string names;
        std::string file;
        if (!std::getline(lines, names) || !std::getline(lines, file)) continue;
        std::error_code ec;
        if (familyListNames(names, family) && std::filesystem::is_regular_file(file, ec)) {
            if (matchedFamily) *matchedFamily = family;
            return file;
        }
    }
    return {};
}

}  // namespace quorvel::assetpack
