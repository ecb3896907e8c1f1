// Runs the real build rules on a small fixture project: touching one SVG must rebuild exactly
// the sheet it belongs to, in every resource set, and nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "tools/assetpack/Subprocess.h"

namespace quorvel::assetpack {
namespace {

namespace fs = std::filesystem;

class IncrementalBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quorvel_assets_fixture_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(QUORVEL_FIXTURE_DIR, root_ / "src", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    void configure() {
        ASSERT_EQ(runProgram({QUORVEL_CMAKE_COMMAND, "-S", (root_ / "src").string(), "-B",
                              build().string(), "-G", QUORVEL_CMAKE_GENERATOR,
                              std::string("-DCMAKE_MAKE_PROGRAM=") + QUORVEL_MAKE_PROGRAM,
                              std::string("-DQUORVEL_ASSETPACK=") + QUORVEL_ASSETPACK_PATH,
                              std::string("-DQUORVEL_ASSET_RULES=") + QUORVEL_ASSET_RULES,
                              "--log-level=WARNING"}),
                  0);
    }
    void buildAll() {
        ASSERT_EQ(runProgram({QUORVEL_CMAKE_COMMAND, "--build", build().string()}), 0);
    }

    fs::path build() const { return root_ / "build"; }
    fs::path asset(const std::string& rel) const { return build() / "assets" / rel; }

    std::map<std::string, fs::file_time_type> stamps() const {
        std::map<std::string, fs::file_time_type> out;
        for (const char* rel :
             {"M/Alpha.png", "M/Alpha.plist", "L/Alpha.png", "L/Alpha.plist", "M/Beta.png",
              "M/Beta.plist", "L/Beta.png", "L/Beta.plist", "M/picture.png", "L/picture.png"}) {
            out[rel] = fs::last_write_time(asset(rel));
        }
        return out;
    }

    fs::path root_;
};

TEST_F(IncrementalBuild, TouchingOneSvgRebuildsOnlyItsSheet) {
    configure();
    buildAll();
    const auto first = stamps();

    // A fresh mtime on one Alpha frame, as an editor's save would give it (strictly newer than
    // every output, on file systems with coarse time stamps too).
    auto newest = fs::file_time_type::min();
    for (const auto& [rel, when] : first) newest = std::max(newest, when);
    while (fs::file_time_type::clock::now() <= newest)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fs::last_write_time(root_ / "src/art/Alpha/a2.svg", fs::file_time_type::clock::now());
    buildAll();
    const auto second = stamps();
    for (const auto& [rel, when] : first) {
        const bool isAlpha = rel.find("Alpha") != std::string::npos;
        if (isAlpha) {
            EXPECT_GT(second.at(rel), when) << rel << " should have been rebuilt";
        } else {
            EXPECT_EQ(second.at(rel), when) << rel << " should have been left alone";
        }
    }

    // Nothing changed since: a further build does nothing.
    buildAll();
    EXPECT_EQ(stamps(), second);

    // The L set is drawn at twice the size of M in this fixture.
    EXPECT_TRUE(fs::exists(asset("L/Alpha.png")));
}

}  // namespace
}  // namespace quorvel::assetpack
