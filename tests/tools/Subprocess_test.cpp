/*
 * Checks that arguments arrive without shell expansion, that an exit status comes back as the
 * return value with -1 for a program that could not be started, and that a batch reports the index
 * of a failing command.
 */
#include "tools/assetpack/Subprocess.h"

#include <gtest/gtest.h>

namespace quorvel::assetpack {
namespace {

TEST(Subprocess, ArgumentsReachTheProgramVerbatim) {
    std::string out;
    const std::string tricky = "a b;c $(rm -rf /tmp/x) `id` \"q\" 'x' *";
    ASSERT_EQ(runProgramCapture({"printf", "%s", tricky}, out), 0);
    EXPECT_EQ(out, tricky);
}

TEST(Subprocess, ExitStatusesAndMissingProgramsAreReported) {
    EXPECT_EQ(runProgram({"true"}), 0);
    EXPECT_EQ(runProgram({"sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(runProgram({"quorvel-no-such-program-4711"}), -1);
    EXPECT_EQ(runProgram({}), -1);
}

TEST(Subprocess, ParallelRunsNameTheFirstFailure) {
    EXPECT_EQ(runPrograms({{"true"}, {"true"}, {"true"}, {"true"}, {"true"}}, 2), -1);
    // Entries 1 and 3 both fail; the lower index is expected.
    EXPECT_EQ(runPrograms({{"true"}, {"false"}, {"true"}, {"false"}}, 4), 1);
    EXPECT_EQ(runPrograms({{"true"}, {"quorvel-no-such-program-4711"}, {"true"}}, 1), 1);
}

}  // namespace
}  // namespace quorvel::assetpack
