#pragma once

#include <array>
#include <string_view>
#include <vector>

// The eight pre-play items. The item selected state is an ordered list of eight flags,
// index = item number; the model reads a missing flag as "not selected".
using ItemSelectedState = std::vector<bool>;

namespace ItemSetInfo {

inline constexpr int itemCount = 8;

// Which currency pays for an item.
inline constexpr int useTypeCoins = 0;
inline constexpr int useTypeJewels = 1;

inline constexpr std::array<int, itemCount> itemCostsList{600, 400, 800, 600, 5, 5, 10, 10};
inline constexpr std::array<int, itemCount> itemUseTypeList{0, 0, 0, 0, 1, 1, 1, 1};

// The texts are kept byte for byte as the shop shows them: item 0 has a half-width "%",
// item 4 a full-width "％" and item 1 a full-width "？".
inline constexpr std::array<std::string_view, itemCount> itemDescriptionList{
    "スコア3%UP",
    "経験値？%UP",
    "小さい数字のハニーの出現率UP",
    "必殺技メーターがたまりやすくなる",
    "スコア10％アップ",
    "プレイタイム15秒プラス",
    "4チェイン以上でレアハニー出現",
    "フィーバーの持続時間UP",
};
inline constexpr std::string_view defaultDescription = "使用するアイテムを選んでね！";

inline constexpr int scoreBonusOfItem0 = 3;        // percent of the final score
inline constexpr int experienceBonusOfItem1 = 50;  // percent of the experience
inline constexpr float specialWeaponPointsScaleFactorOfItem3 = 1.5f;
inline constexpr int scoreBonusOfItem4 = 10;           // percent of the final score
inline constexpr float extendTimeLeftOfItem5 = 15.0f;  // seconds

// True when item `index` is selected in `state`; indices outside the list read as false.
inline bool isSelected(const ItemSelectedState& state, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < state.size() &&
           state[static_cast<std::size_t>(index)];
}

}  // namespace ItemSetInfo
