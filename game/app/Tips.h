#pragma once

#include <array>
#include <cstdint>
#include <limits>

// The hints shown on the full-screen loading screen. tipIndex is the one on screen now; each
// covering of the screen draws a new one, and the next scene's loading screen shows it again.
namespace Tips {

inline constexpr int tipCount = 7;

inline constexpr std::array<const char*, tipCount> tips = {
    "\u201D10にして消す\u201D "
    "を連続して行うと、\n\n【コンボ数】がたまって、\n\nもらえるポイントが多くなるよ！",
    "フィーバー中は\n\nもらえるポイントが\n\n大幅にUPするよ！",
    "コンボが成功すると、\n\n左下の必殺技メーターがたまって、\n\n【必殺技】が使えるようになるよ！",
    "高い得点をとると、\n\n経験値がより多くもらえるよ！",
    "レベルが高いほど、\n\nスコアに加算されるボーナスが\n\n多くなるよ！",
    "レアハニーや必殺技は、\n\nフィーバー中に使うと\n\n効果的だよ！",
    "アイテムを利用すると、\n\nゲームが有利になるよ！\n\nぜひ試してみてね！",
};

extern int tipIndex;

// An index in 0..tipCount-1 from a generator of 32-bit words. Words from the top, incomplete
// run of 7 are thrown away and drawn again, so every tip is exactly equally likely (a plain
// remainder would favour the low indices).
template <class Generator>
int uniformTipIndex(Generator& generator) {
    constexpr std::uint64_t range = std::uint64_t{1} << 32;
    constexpr std::uint64_t limit = range - range % tipCount;
    for (;;) {
        const std::uint64_t word = static_cast<std::uint32_t>(generator());
        if (word < limit) return static_cast<int>(word % tipCount);
    }
}

// A new tip for the next covering: a fresh 32-bit Mersenne Twister seeded with one value of
// the process's random source (nondeterministic in the game, pinned in tests).
int drawTipIndex();

}  // namespace Tips
