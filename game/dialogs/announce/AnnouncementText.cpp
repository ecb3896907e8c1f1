/*
 * Builds the strings in two ways: share messages are joined from pieces and pass through one
 * helper that appends the link, while the plate and prize texts come back without it.
 */
#include "game/dialogs/announce/AnnouncementText.h"

#include <cstdio>

#include "game/app/AppConfig.h"
#include "game/play/PlayText.h"

namespace AnnouncementText {

namespace {

std::string withLink(std::string text) {
    return text + " " + AppConfig::instance().get("share_link");
}

// The format must take exactly one int. Output is cut to 95 bytes plus the terminator, and
// Japanese characters take several bytes each. In levelBonus() the doubled percent sign prints
// one, so 24 ends in "24%".
std::string formatted(const char* format, std::int32_t value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
    return buffer;
}

}  // namespace

std::string highScore(std::int32_t score) {
    return withLink("クオーヴェルで最高得点" + PlayText::withCommas(score) +
                    "点獲得したよ！一緒にプレイしようよ！");
}

std::string rankingUp(std::int32_t newRank) {
    return withLink("クオーヴェルで" + std::to_string(newRank) +
                    "位になったよ！頑張って抜いてみてね！");
}

std::string levelUp(std::int32_t level) {
    return withLink("クオーヴェルでレベル" + std::to_string(level) +
                    "になったよ！一緒に遊ぼうよ！");
}

std::string levelBonus(std::int32_t percent) {
    return formatted("レベルボーナス%d%%", percent);
}

std::string levelUpCoins(std::int32_t coins) {
    return formatted("%dコイン獲得！", coins);
}

std::string prizeCoins(std::int32_t amount) {
    return PlayText::withCommas(amount) + "コインゲット！";
}

}  // namespace AnnouncementText
