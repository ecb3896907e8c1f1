#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

CommandLineResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quorvel");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsEveryFlagInBothSpellings) {
    CommandLineResult r =
        parse({"--headless", "--frames", "60", "--dt=0.02", "--screenshot", "out.png",
               "--data-dir=/tmp/d", "--config", "q.conf", "--seed", "18446744073709551615",
               "--now=-5", "--start", "sheet", "--assets", "/a", "--renderer", "null"});
    ASSERT_EQ(r.status, CommandLineResult::Status::Run) << r.error;
    const CommandLineOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_DOUBLE_EQ(*o.dt, 0.02);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.configFile, "q.conf");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.now, -5);
    EXPECT_EQ(o.start, "sheet");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.renderer, "null");
    for (const char* name : {"auto", "opengl", "software"}) {
        EXPECT_EQ(parse({"--renderer", name}).options.renderer, name);
    }

    CommandLineResult none = parse({});
    EXPECT_EQ(none.status, CommandLineResult::Status::Run);
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.frames || none.options.dt || none.options.seed);

    EXPECT_EQ(parse({"--help"}).status, CommandLineResult::Status::Help);
    EXPECT_EQ(parse({"--help"}).exitCode(), 0);
}

TEST(CommandLine, RejectsUnknownFlagsAndBadValuesWithExitCode2) {
    const std::vector<std::vector<const char*>> bad = {
        {"--fullscreen"},
        {"extra"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "6x"},
        {"--dt", "0"},
        {"--dt", "nan"},
        {"--dt=2"},
        {"--seed", "-1"},
        {"--seed", "1e3"},
        {"--now", "soon"},
        {"--start="},
        {"--headless=1"},
        {"--frames", "99999999999999999999"},
        {"--renderer", "vulkan"},
        {"--renderer="},
    };
    for (const auto& args : bad) {
        CommandLineResult r = parse(args);
        EXPECT_EQ(r.status, CommandLineResult::Status::Error) << args[0];
        EXPECT_EQ(r.exitCode(), 2);
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace engine
