/*
 * Runs a table of item list texts through parseItems and checks both the return value and the
 * flags it leaves in the output.
 */
#include "game/dev/PlaySceneLaunch.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaySceneLaunch, ItemListsBecomeEightFlagsAndAnythingElseIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> chosen;
    };
    for (const Case& c :
         {Case{"", true, {}}, Case{"0,5", true, {0, 5}}, Case{"7", true, {7}},
          Case{"0,1,2,3,4,5,6,7", true, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{"5,5", true, {5}},
          Case{"8", false, {}}, Case{"0,", false, {}}, Case{",0", false, {}}, Case{"10", false, {}},
          Case{"a", false, {}}, Case{"0;5", false, {}}, Case{"-1", false, {}}}) {
        // A single true flag is a value that no accepted text produces, so a refused text that
        // still wrote to the output would show up.
        ItemSelectedState out{true};
        EXPECT_EQ(PlaySceneLaunch::parseItems(c.text, out), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(out, ItemSelectedState{true}) << c.text;  // untouched
            continue;
        }
        ItemSelectedState expected(8, false);
        for (int i : c.chosen) expected[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(out, expected) << c.text;
    }
}

}  // namespace
