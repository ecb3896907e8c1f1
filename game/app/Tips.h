#pragma once

#include <array>

// The hints shown on the full-screen loading screen. tipIndex is the one on screen now; each
// covering of the screen draws a new one, and the next scene's loading screen shows it again.
namespace Tips {

inline constexpr int tipCount = 7;

inline constexpr std::array<const char*, tipCount> tips = {
    "\u201D10にして消す\u201D を連続して行うと、\n\n【コンボ数】がたまって、\n\nもらえるポイントが多くなるよ！",
    "フィーバー中は\n\nもらえるポイントが\n\n大幅にUPするよ！",
    "コンボが成功すると、\n\n左下の必殺技メーターがたまって、\n\n【必殺技】が使えるようになるよ！",
    "高い得点をとると、\n\n経験値がより多くもらえるよ！",
    "レベルが高いほど、\n\nスコアに加算されるボーナスが\n\n多くなるよ！",
    "レアハニーや必殺技は、\n\nフィーバー中に使うと\n\n効果的だよ！",
    "アイテムを利用すると、\n\nゲームが有利になるよ！\n\nぜひ試してみてね！",
};

extern int tipIndex;

}  // namespace Tips
