/*
 * Checks how program arguments are turned into engine options, and what is left over for the
 * application. Most tests pass a list of arguments to the parser and look at the status, the
 * options and the exit code of the result. One test covers the help and version texts, which are
 * built from the process-wide identity, and the last one drives the reader that an application
 * uses to walk through its own flags.
 */
#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AppIdentity.h"

namespace engine {
namespace {

// Parsing starts after argv[0], so a program name is put in front. The array has no null pointer
// at its end, and only the count bounds it.
CommandLineResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "program");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsEveryFlagInBothSpellings) {
    CommandLineResult r =
        parse({"--headless", "--frames", "60", "--dt=0.02", "--screenshot", "out.png",
               "--data-dir=/tmp/d", "--config", "q.conf", "--seed", "18446744073709551615",
               "--now=-5", "--assets", "/a", "--renderer", "null"});
    ASSERT_EQ(r.status, CommandLineResult::Status::Run) << r.error;
    const CommandLineOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_DOUBLE_EQ(*o.dt, 0.02);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.configFile, "q.conf");
    // This is 2^64 - 1, the largest unsigned 64-bit value, so a seed may use the full range
    // without passing through a signed type.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    // A time may be negative, unlike a frame count or a seed, which the rejection test below
    // refuses with a minus sign.
    EXPECT_EQ(o.now, -5);
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_TRUE(o.appArguments.empty());
    EXPECT_EQ(o.renderer, "null");
    for (const char* name : {"auto", "opengl", "software"}) {
        EXPECT_EQ(parse({"--renderer", name}).options.renderer, name);
    }

    CommandLineResult none = parse({});
    EXPECT_EQ(none.status, CommandLineResult::Status::Run);
    EXPECT_FALSE(none.options.headless);
    // Options that were not given stay unset, so they can be told apart from an explicit 0.
    EXPECT_FALSE(none.options.frames || none.options.dt || none.options.seed);

    for (const char* stop : {"--help", "-h", "--version"}) {
        // Help and version take effect with a valid flag before them and an unknown one after
        // them, and both count as success.
        CommandLineResult r2 = parse({"--frames", "3", stop, "--no-such-flag"});
        EXPECT_EQ(r2.status, std::string(stop) == "--version" ? CommandLineResult::Status::Version
                                                              : CommandLineResult::Status::Help);
        EXPECT_EQ(r2.exitCode(), 0);
    }
}

// Whatever the engine does not know goes to the application in order and untouched, values
// included, while the engine's own flags around it are still read.
TEST(CommandLine, HandsTheRestToTheApplication) {
    CommandLineResult r =
        parse({"--start", "play", "--headless", "--items=0,5", "--frames", "9", "--autoplay", "x"});
    ASSERT_EQ(r.status, CommandLineResult::Status::Run) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 9);
    // "--frames 9" is taken out of the middle with its value, while bare words such as "play" and
    // "x" stay where they were.
    EXPECT_EQ(r.options.appArguments,
              (std::vector<std::string>{"--start", "play", "--items=0,5", "--autoplay", "x"}));
}

TEST(CommandLine, RejectsBadValuesOfItsOwnFlagsWithExitCode2) {
    // The list covers missing and empty values, trailing characters, a number too large for 64
    // bits, a value on a switch that takes none, and unknown renderer names. For dt, both 0 and 2
    // lie outside the accepted range.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "6x"},
        {"--dt", "0"},
        {"--dt", "nan"},
        {"--dt=2"},
        {"--seed", "-1"},
        {"--seed", "1e3"},
        {"--now", "soon"},
        {"--assets="},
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

TEST(CommandLine, UsageAndVersionComeFromTheIdentity) {
    // The identity is shared by the whole process, so the old one is put back at the end for the
    // tests that follow.
    const AppIdentity saved = appIdentity();
    AppIdentity id;
    id.name = "marmalade";
    id.dataFolder = "marmalade-data";
    id.version = "3.1.4";
    setAppIdentity(id);
    EXPECT_EQ(versionLine(), "marmalade 3.1.4\n");
    const std::string usage = commandLineUsage("prog", "  --jam KIND         the jam\n");
    EXPECT_NE(usage.find("usage: prog"), std::string::npos);
    EXPECT_NE(usage.find("$XDG_DATA_HOME/marmalade-data"), std::string::npos);
    EXPECT_NE(usage.find("--jam KIND"), std::string::npos);
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.find("--version"), std::string::npos);
    setAppIdentity(saved);
}

TEST(AppFlagReader, ReadsNamesAndValuesInBothSpellings) {
    const std::vector<std::string> args = {"--a", "1", "--b=2", "--c", "--d=", "--e"};
    AppFlagReader reader(args);
    std::string value, error;
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.name(), "--a");
    // Reading the value also consumes the "1", so the following next() lands on "--b" and not on
    // the value.
    ASSERT_TRUE(reader.value(value, error));
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.name(), "--b");
    // "--b=2" carries a value, so asking for none fails. The failed check consumes nothing, and
    // the value can still be read afterwards.
    EXPECT_FALSE(reader.noValue(error));
    ASSERT_TRUE(reader.value(value, error));
    EXPECT_EQ(value, "2");
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.name(), "--c");
    EXPECT_TRUE(reader.noValue(error));
    ASSERT_TRUE(reader.next());
    // "--d=" does not borrow the next argument: "--e" is still returned as a flag of its own.
    EXPECT_FALSE(reader.value(value, error));  // empty after '='
    EXPECT_EQ(error, "--d needs a value");
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.value(value, error));  // nothing after it
    EXPECT_FALSE(reader.next());
}

}  // namespace
}  // namespace engine
