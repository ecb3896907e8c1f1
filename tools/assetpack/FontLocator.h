#pragma once
// Finds an installed font file by family name through fontconfig's fc-match. fc-match always
// answers with some font, so the answer counts only when its family list holds the name asked for.
#include <string>
#include <vector>

namespace quorvel::assetpack {

// True when `familyList` (fontconfig's comma-separated family names) names `family`
// (compared without regard to ASCII case or surrounding spaces).
bool familyListNames(const std::string& familyList, const std::string& family);

// The file of the first family in `families` that is installed; empty when none is.
std::string locateFontFile(const std::vector<std::string>& families,
                           std::string* matchedFamily = nullptr);

}  // namespace quorvel::assetpack
