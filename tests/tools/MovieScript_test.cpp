#include "tools/assetpack/MovieScript.h"

#include <gtest/gtest.h>

namespace quorvel::assetpack {
namespace {

const char* kScript = R"(
# comment line
size 320 480
fps 10
duration 2
template Movie.svg
var x 0:0 1:100 2:100     # linear rise, then hold
var y 0.5:10 outBack 1.5:20
var s 0:1 step 1:3
wave bob 5 2 1 0.25
)";

TEST(MovieScript, ValuesFollowTheirKeyframesAndEases) {
    std::string error;
    auto script = parseMovieScript(kScript, &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->width, 320);
    EXPECT_EQ(script->height, 480);
    EXPECT_EQ(script->frameCount(), 20);
    struct Row {
        double t;
        const char* name;
        double value;
    };
    for (const Row& r :
         {Row{0, "x", 0}, Row{0.5, "x", 50}, Row{1, "x", 100}, Row{1.7, "x", 100}, Row{5, "x", 100},
          Row{0, "y", 10}, Row{0.5, "y", 10}, Row{1.5, "y", 20}, Row{9, "y", 20}, Row{0.99, "s", 1},
          Row{1, "s", 3}, Row{0, "bob", 7}, Row{0.5, "bob", 3}, Row{1.25, "t", 1.25}}) {
        EXPECT_NEAR(script->valuesAt(r.t, 0).at(r.name), r.value, 1e-9) << r.name << " at " << r.t;
    }
    // The back ease overshoots its target before settling.
    EXPECT_GT(script->valuesAt(1.2, 0).at("y"), 20);
}

TEST(MovieScript, MalformedScriptsAreRejectedWithTheirLine) {
    for (const char* bad :
         {"template a.svg\nsize 641 960\n", "template a.svg\nvar x 1:0 0:5\n",
          "template a.svg\nvar x 0:0 wobble 1:1\n", "template a.svg\nvar x 0:0\nvar x 1:1\n",
          "template a.svg\nfps zero\n", "template a.svg\nwave w 0 1 0\n", "size 640 960\n",
          "template a.svg\nexplode now\n"}) {
        std::string error;
        EXPECT_FALSE(parseMovieScript(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(MovieScript, SubstitutionFailsOnUnknownOrUnclosedNames) {
    std::string error;
    auto out = substitute("<g transform=\"translate({{x}} 0)\" opacity=\"{{a}}\"/>",
                          {{"x", 12.5}, {"a", 1}}, &error);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "<g transform=\"translate(12.5000 0)\" opacity=\"1.0000\"/>");
    EXPECT_FALSE(substitute("{{nope}}", {{"x", 1}}, &error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    EXPECT_FALSE(substitute("{{x", {{"x", 1}}, &error));
}

}  // namespace
}  // namespace quorvel::assetpack
