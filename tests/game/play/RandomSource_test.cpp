/*
 * Checks that drawUniform maps 32-bit words onto an inclusive range without bias, and that
 * SeededRandomSource covers its range and repeats with its seed. Scripted words make both the
 * result and the number of words used exact.
 */
#include "game/play/RandomSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands out scripted 32-bit words.
struct Words {
    std::vector<std::uint32_t> values;
    std::size_t next = 0;
    // at() throws once the script runs out, so a draw too many fails the test.
    std::uint32_t operator()() { return values.at(next++); }
};

TEST(RandomSource, WordsInTheUnevenTailAreDrawnAgain) {
    struct Case {
        std::vector<std::uint32_t> words;
        int low;
        int high;
        int expected;
        std::size_t used;
    };
    // 2^32 = 1 mod 3: the single word 0xFFFFFFFF would favour 0 and is drawn again.
    // 2^32 = 96 mod 100: the top 96 words are drawn again.
    for (const Case& c : {Case{{0xFFFFFFFFu, 5u}, 0, 2, 2, 2}, Case{{0xFFFFFFFEu}, 0, 2, 2, 1},
                          Case{{0xFFFFFFFFu, 0xFFFFFFA0u, 0xFFFFFF9Fu}, 0, 99, 99, 3},
                          Case{{7u}, 10, 10, 10, 1}, Case{{123u}, -5, 5, 123 % 11 - 5, 1}}) {
        // With low equal to high, one word is still used.
        Words words{c.words};
        EXPECT_EQ(drawUniform(words, c.low, c.high), c.expected);
        EXPECT_EQ(words.next, c.used);
    }
}

TEST(RandomSource, SeededSourceCoversItsRangeAndRepeatsWithItsSeed) {
    SeededRandomSource a(11);
    SeededRandomSource b(11);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) {
        const int value = a.uniform(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        ++seen[static_cast<std::size_t>(value)];
        EXPECT_EQ(b.uniform(0, 3), value);
    }
    for (const int count : seen) {
        // 400 draws over four values average 100 each, so 50 leaves wide room for chance.
        EXPECT_GT(count, 50);
    }
}

}  // namespace
